#include "cli/ReportPdf.h"

#include <QTextDocument>

#include "report/ReportDocument.h"

namespace kolvane::cli {

void WriteCaseReportPdf(const KolvaneForm& form, const PassStatus& status,
                        const LoadDiagramPainter& painter, bool drawn,
                        const std::filesystem::path& file) {
  const auto document = report::ReportDocument(report::BuildReport(form, status));
  report::WriteReportPdf(*document, drawn ? painter.Diagram().Image() : QImage(),
                         drawn ? painter.Plan().Image() : QImage(), file);
}

}  // namespace kolvane::cli
