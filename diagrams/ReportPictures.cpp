#include "diagrams/ReportPictures.h"

#include <system_error>

#include "chart/CanvasBitmap.h"
#include "core/FileIO.h"

namespace kolvane {

void SaveReportPictures(const LoadDiagramPainter& painter, const std::filesystem::path& base) {
  chart::SaveCanvasBitmap(painter.Diagram().Image(), base.string() + "_L.bmp");
  chart::SaveCanvasBitmap(painter.Plan().Image(), base.string() + "_S.bmp");
}

void RemoveReportPictures(const std::filesystem::path& base) {
  for (const char* suffix : {"_L.bmp", "_S.bmp"}) {
    const std::filesystem::path file = base.string() + suffix;
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error)
      FailWrite(file, "picture",
                "an earlier report's picture cannot be removed: " + error.message());
  }
}

}  // namespace kolvane
