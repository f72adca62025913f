#pragma once
// The pictures saved beside a report: the load performance diagram and the tray plan.
#include <filesystem>

#include "diagrams/LoadDiagramPainter.h"

namespace kolvane {

// Writes <base>_L.bmp and <base>_S.bmp from the surfaces as they are shown.
void SaveReportPictures(const LoadDiagramPainter& painter, const std::filesystem::path& base);
// Removes <base>_L.bmp and <base>_S.bmp, for a report written without pictures: an earlier
// report's would pass for its case's. EFileError when one is there and cannot be removed.
void RemoveReportPictures(const std::filesystem::path& base);

}  // namespace kolvane
