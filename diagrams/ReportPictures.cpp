#include "diagrams/ReportPictures.h"

#include "chart/CanvasBitmap.h"

namespace kolvane {

void SaveReportPictures(const LoadDiagramPainter& painter, const std::filesystem::path& base) {
  chart::SaveCanvasBitmap(painter.Diagram().Image(), base.string() + "_L.bmp");
  chart::SaveCanvasBitmap(painter.Plan().Image(), base.string() + "_S.bmp");
}

}  // namespace kolvane
