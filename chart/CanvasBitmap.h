#pragma once
// A drawing surface as a picture file: a Windows bitmap beside a report, or PNG on request.
#include <QImage>
#include <filesystem>

namespace kolvane::chart {

// Writes the image as it is (no redraw) as a 24-bit BMP, replacing the file only once the new
// one is complete. EFileError when the file cannot be written.
void SaveCanvasBitmap(const QImage& visibleArea, const std::filesystem::path& file);

// The same, as PNG when the name ends in ".png" (any case) and as BMP otherwise.
void SavePicture(const QImage& image, const std::filesystem::path& file);

}  // namespace kolvane::chart
