#pragma once
// A drawing surface as a Windows bitmap file, the picture format the report's folder holds.
#include <QImage>
#include <filesystem>

namespace kolvane::chart {

// Writes the image as it is (no redraw) as a 24-bit BMP, replacing the file only once the new
// one is complete. EFileError when the file cannot be written.
void SaveCanvasBitmap(const QImage& visibleArea, const std::filesystem::path& file);

}  // namespace kolvane::chart
