#include "chart/CanvasBitmap.h"

#include <QBuffer>
#include <QByteArray>

#include "core/FileIO.h"

namespace kolvane::chart {

void SaveCanvasBitmap(const QImage& visibleArea, const std::filesystem::path& file) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Without an alpha channel the encoder writes 24 bits a pixel, what every viewer reads.
  if (visibleArea.isNull() ||
      !visibleArea.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP")) {
    FailWrite(file, "picture", "the picture could not be encoded");
  }
  WriteFileReplacing(file, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                     "picture");
}

}  // namespace kolvane::chart
