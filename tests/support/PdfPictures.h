#pragma once
// The pictures of a PDF, read back two ways: the image objects the file holds (their pixel
// sizes) and where a picture of a known colour lands on a page QtPdf renders.
#include <QColor>
#include <QImage>
#include <QPdfDocument>
#include <QRect>
#include <QSize>
#include <regex>
#include <string>
#include <vector>

namespace kolvane::test {

// The pixel sizes of the file's image objects, in file order.
inline std::vector<QSize> ImageObjectSizes(const std::string& pdf) {
  std::vector<QSize> sizes;
  static const std::regex kImage(R"(/Subtype\s*/Image\s*/Width\s+(\d+)\s*/Height\s+(\d+))");
  for (std::sregex_iterator it(pdf.begin(), pdf.end(), kImage), end; it != end; ++it)
    sizes.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
  return sizes;
}

// The page drawn at `dpi` (96: one pixel a report pixel).
inline QImage RenderPage(QPdfDocument& document, int page, int dpi = 96) {
  const QSizeF points = document.pagePointSize(page);
  return document.render(page, (points * dpi / 72.0).toSize())
      .convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel within `tolerance` of `colour` in each channel;
// empty when there is none.
inline QRect ColourBox(const QImage& image, const QColor& colour, int tolerance = 40) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) <= tolerance &&
          std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance) {
        box |= QRect(x, y, 1, 1);
      }
    }
  }
  return box;
}

}  // namespace kolvane::test
