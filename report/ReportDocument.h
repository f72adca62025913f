#pragma once
// The report as a Qt text document, in 宋体 (or the CJK font that stands in for it where 宋体 is
// missing), as the report page shows it. QtGui only: the report itself (Report.h) stays free of
// Qt.
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <filesystem>
#include <memory>

#include "report/Report.h"

class QTextDocument;

namespace kolvane::report {

// The report's families, for runs styled on their own: 宋体 first; where it is missing, a CJK
// font whose Latin letters are half as wide as its Chinese ones keeps the columns aligned.
QStringList ReportFamilies();

// The report's default character: 宋体 of 14 pixels.
QFont ReportFont();

// Appends the report to an empty document: one paragraph a line, styled lines in the report's
// families with their size and weight, default lines in the document's own font.
void FillDocument(QTextDocument& document, const Report& report);

// A document of its own holding the report, in ReportFont.
std::unique_ptr<QTextDocument> ReportDocument(const Report& report);

// A picture alone on an A4 landscape page, as large as whole multiples of its pixels allow (the
// column rating's chart as the page exports it; the printed report draws its pictures as lines).
QByteArray DiagramPdf(const QImage& diagram);

// The same written to a file, which is replaced only once the new one is complete; EFileError
// when it cannot be written.
void WriteDiagramPdf(const QImage& diagram, const std::filesystem::path& file);

}  // namespace kolvane::report
