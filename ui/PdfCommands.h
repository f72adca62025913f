#pragma once
// The PDF commands of the report menu: the printed report, and the load performance diagram
// alone; the printed report on a printer. The PDF commands stand in for the print commands where
// no printer is installed.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Calculation.h"
#include "core/Host.h"
#include "diagrams/LoadDiagramPainter.h"
#include "report/PrintedReport.h"

class QPrinter;

namespace kolvane::ui {

// Asks for the file, then writes the case's printed report as kolvane-cli calc --report-pdf
// writes it, with `more` (the column rating's pages) after the case's own. Cancelling writes
// nothing.
void ExportReportPdf(Host& host, const CalcEnv& env, const LoadDiagramPainter& painter,
                     std::vector<report::PrintedSection> more, const std::string& projectFileName,
                     const std::filesystem::path& initialDir);

// The same report on the printer, laid out as the PDF is: one job named "计算报表" without a
// dialog, each page from the paper's corner.
void PrintCaseReport(const CalcEnv& env, const LoadDiagramPainter& painter,
                     std::vector<report::PrintedSection> more, QPrinter& printer);

// Asks for the file, then writes the load performance diagram alone: drawn as lines, or as the
// window shows it while it is marked out of date.
void ExportDiagramPdf(Host& host, const LoadDiagramPainter& painter,
                      const std::string& projectFileName, const std::filesystem::path& initialDir);

// Says that no printer is installed and asks whether a PDF should be written instead.
bool OfferPdfWithoutPrinter(Host& host);

// Prints on `chosen` when set, else on the default printer; where none is installed, offers
// the PDF instead and runs `exportPdf` (its errors shown by the host) when the user agrees.
void PrintOrOfferPdf(QPrinter* chosen, Host& host, const std::function<void(QPrinter&)>& print,
                     const std::function<void()>& exportPdf);

}  // namespace kolvane::ui
