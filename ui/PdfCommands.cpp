#include "ui/PdfCommands.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "report/CaseReportPdf.h"
#include "report/ReportDocument.h"
#include "report/ReportFiles.h"
#include "report/ReportPages.h"

namespace kolvane::ui {

namespace {

constexpr const char* kNoPrinterOfferPdf = "没有可用的打印机。\n要改为导出PDF文件吗？";

}  // namespace

void ExportReportPdf(Host& host, const CalcEnv& env, const LoadDiagramPainter& painter,
                     std::vector<report::PrintedSection> more, const std::string& projectFileName,
                     const std::filesystem::path& initialDir) {
  const auto chosen = host.SaveFileDialog(report::ReportPdfDialog(projectFileName, initialDir));
  if (!chosen) return;
  report::WriteCaseReportPdf(env.form, env.status, env.settings, &painter, std::move(more),
                             *chosen);
}

void PrintCaseReport(const CalcEnv& env, const LoadDiagramPainter& painter,
                     std::vector<report::PrintedSection> more, QPrinter& printer) {
  printer.setDocName(QString::fromUtf8(report::kReportDocumentTitle));
  printer.setFullPage(true);
  report::PaintReport(
      report::CaseReportWithPictures(env.form, env.status, env.settings, &painter, std::move(more)),
      printer);
}

void ExportDiagramPdf(Host& host, const LoadDiagramPainter& painter,
                      const std::string& projectFileName, const std::filesystem::path& initialDir) {
  const auto chosen = host.SaveFileDialog(report::DiagramPdfDialog(projectFileName, initialDir));
  if (!chosen) return;
  // A drawing marked out of date keeps its mark.
  if (painter.Drawn() && !painter.MarkedOutOfDate()) {
    report::WritePicturePdf(report::LoadDiagramPicture(painter), "负荷性能图", *chosen);
  } else {
    report::WriteDiagramPdf(painter.Diagram().Image(), *chosen);
  }
}

bool OfferPdfWithoutPrinter(Host& host) {
  return host.MessageBox({kNoPrinterOfferPdf, "", MsgIcon::Question, MsgButtons::YesNo,
                          MsgResult::Yes}) == MsgResult::Yes;
}

void PrintOrOfferPdf(QPrinter* chosen, Host& host, const std::function<void(QPrinter&)>& print,
                     const std::function<void()>& exportPdf) {
  if (chosen) {
    print(*chosen);
    return;
  }
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    if (OfferPdfWithoutPrinter(host)) host.ShowingErrors(exportPdf);
    return;
  }
  QPrinter defaultPrinter;
  print(defaultPrinter);
}

}  // namespace kolvane::ui
