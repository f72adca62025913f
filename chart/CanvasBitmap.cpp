#include "chart/CanvasBitmap.h"

#include <QBuffer>
#include <QByteArray>

#include "core/FileIO.h"
#include "core/Numbers.h"

namespace kolvane::chart {

namespace {

void Save(const QImage& image, const std::filesystem::path& file, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Without an alpha channel the encoder writes 24 bits a pixel, what every viewer reads.
  if (image.isNull() || !image.convertToFormat(QImage::Format_RGB32).save(&buffer, format)) {
    FailWrite(file, "picture", "the picture could not be encoded");
  }
  WriteFileReplacing(file, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                     "picture");
}

}  // namespace

void SaveCanvasBitmap(const QImage& visibleArea, const std::filesystem::path& file) {
  Save(visibleArea, file, "BMP");
}

void SavePicture(const QImage& image, const std::filesystem::path& file) {
  Save(image, file, SameText(file.extension().string(), ".png") ? "PNG" : "BMP");
}

}  // namespace kolvane::chart
