#pragma once
// The case's printed report as the window exports and prints it and kolvane-cli writes it: the
// case's numbers, the load performance diagram and the tray plan drawn on the page by the
// painter's own drawing code, and any further sections (a column rating's pages; the design
// search's section is to join them there).
#include <filesystem>
#include <vector>

#include "core/Calculation.h"
#include "core/KolvaneForm.h"
#include "core/SettingsSource.h"
#include "diagrams/LoadDiagramPainter.h"
#include "report/PrintedReport.h"

namespace kolvane::report {

// The painter's last drawings as pictures of the printed report.
PrintedPicture LoadDiagramPicture(const LoadDiagramPainter& painter);
PrintedPicture TrayPlanPicture(const LoadDiagramPainter& painter);

// The report dated today. The pictures go in only while they show this case: drawn, not marked
// out of date, and the case's results up to date; `painter` may be null.
PrintedReport CaseReportWithPictures(const KolvaneForm& form, const PassStatus& status,
                                     const SettingsSource& settings,
                                     const LoadDiagramPainter* painter,
                                     std::vector<PrintedSection> more = {});

// That report as a PDF file; EFileError when it cannot be written.
void WriteCaseReportPdf(const KolvaneForm& form, const PassStatus& status,
                        const SettingsSource& settings, const LoadDiagramPainter* painter,
                        std::vector<PrintedSection> more, const std::filesystem::path& file);

}  // namespace kolvane::report
