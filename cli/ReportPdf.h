#pragma once
// calc --report-pdf: the calculation report as the window exports it, with the load performance
// diagram and the tray plan.
#include <filesystem>

#include "core/Calculation.h"
#include "core/KolvaneForm.h"
#include "diagrams/LoadDiagramPainter.h"

namespace kolvane::cli {

// `drawn`: the painter holds this case's pictures; without them the report goes alone.
void WriteCaseReportPdf(const KolvaneForm& form, const PassStatus& status,
                        const LoadDiagramPainter& painter, bool drawn,
                        const std::filesystem::path& file);

}  // namespace kolvane::cli
