#pragma once
// The printed report on A4 pages: each section from a new page, portrait or landscape as it
// asks; the first page opens with the title block, the others with the title and date as a
// running head; every page ends with "第 N 页 共 M 页". The pictures are drawn on the page as
// lines and text by their own drawing code, so they stay sharp at any zoom. The same layout goes
// to a PDF writer or a printer.
#include <QByteArray>
#include <filesystem>

#include "report/PrintedReport.h"

class QPagedPaintDevice;

namespace kolvane::report {

// The title of the PDF document and of the print job.
inline constexpr const char* kReportDocumentTitle = "计算报表";

// Lays the report out and paints it on the device page after page, setting each page's layout;
// returns the number of pages.
int PaintReport(const PrintedReport& report, QPagedPaintDevice& device);

// The report as a PDF document.
QByteArray ReportPdf(const PrintedReport& report);
// The same written to a file, which is replaced only once the new one is complete; EFileError
// when it cannot be written.
void WriteReportPdf(const PrintedReport& report, const std::filesystem::path& file);

// One picture alone on an A4 landscape page, as large as the page allows.
QByteArray PicturePdf(const PrintedPicture& picture, const char* title);
void WritePicturePdf(const PrintedPicture& picture, const char* title,
                     const std::filesystem::path& file);

}  // namespace kolvane::report
