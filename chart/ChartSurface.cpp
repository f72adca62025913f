#include "chart/ChartSurface.h"
#include "chart/PinnedFonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "chart/xycommon.h"

namespace kolvane::chart {

namespace {

// 96 dots per inch, so that point sizes give the pixel sizes a screen would show.
constexpr int kDotsPerMeter = 3780;

Qt::PenStyle QtPenStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Dash:
      return Qt::DashLine;
    case PenStyle::Dot:
      return Qt::DotLine;
    case PenStyle::DashDot:
      return Qt::DashDotLine;
    case PenStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case PenStyle::Clear:
      return Qt::NoPen;
    case PenStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

QPen QtPen(const ChartPen& pen) {
  QPen p(ToQColor(pen.color));
  p.setStyle(QtPenStyle(pen.style));
  p.setWidth(std::max(pen.width, 1));
  p.setCosmetic(true);
  return p;
}

}  // namespace

ChartSurface::ChartSurface(int width, int height)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
  image_.setDotsPerMeterX(kDotsPerMeter);
  image_.setDotsPerMeterY(kDotsPerMeter);
  image_.fill(Qt::white);
}

void ChartSurface::LineTo(int x, int y) {
  if (pen.style != PenStyle::Clear) {
    QPainter p(&image_);
    p.setPen(QtPen(pen));
    p.drawLine(penPos_, QPoint(x, y));
  }
  penPos_ = QPoint(x, y);
}

void ChartSurface::Ellipse(int x1, int y1, int x2, int y2) {
  QPainter p(&image_);
  p.setPen(QtPen(pen));
  if (brush.style == BrushStyle::Solid) p.setBrush(ToQColor(brush.color));
  // Qt's outline covers width + 1 columns; the box here excludes its right and bottom edges.
  p.drawEllipse(
      QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) - 1, std::abs(y2 - y1) - 1));
}

void ChartSurface::Polygon(std::span<const QPoint> points) {
  if (points.empty()) return;
  QPainter p(&image_);
  if (brush.style == BrushStyle::Solid) {
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(brush.color));
    p.drawPolygon(points.data(), static_cast<int>(points.size()));
  }
  // Edge by edge: Qt's own polygon outline can leave out a vertex on the right or bottom.
  if (pen.style == PenStyle::Clear) return;
  p.setPen(QtPen(pen));
  p.setBrush(Qt::NoBrush);
  for (size_t i = 0; i < points.size(); ++i) {
    p.drawLine(points[i], points[(i + 1) % points.size()]);
  }
}

void ChartSurface::FillRect(const QRect& rect, TColor colour) {
  const QRect r = rect.intersected(image_.rect());
  const QRgb c = ToRgb(colour);
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(row + r.left(), row + r.right() + 1, c);
  }
}

void ChartSurface::SetPixel(int x, int y, TColor colour) {
  if (!Contains(x, y)) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToRgb(colour);
}

void ChartSurface::XorPixel(int x, int y, QRgb mask) {
  if (!Contains(x, y)) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] ^= (mask & 0x00FFFFFFu);
}

QRgb ChartSurface::Pixel(int x, int y) const {
  if (!Contains(x, y)) return qRgb(255, 255, 255);
  return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x] | 0xFF000000u;
}

void ChartSurface::HLine(int x1, int x2, int y, TColor colour) {
  if (y < 0 || y >= Height()) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, Width() - 1);
  if (x1 > x2) return;
  auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
  std::fill(row + x1, row + x2 + 1, ToRgb(colour));
}

void ChartSurface::VLine(int x, int y1, int y2, TColor colour) {
  if (x < 0 || x >= Width()) return;
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, Height() - 1);
  const QRgb c = ToRgb(colour);
  for (int y = y1; y <= y2; ++y)
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = c;
}

const QFont& ChartSurface::QtFont() const {
  if (qtFontBuilt_ && qtFontOf_.name == font.name && qtFontOf_.size == font.size &&
      qtFontOf_.bold == font.bold)
    return qtFont_;
  qtFont_ = PinnedFont(QString::fromStdString(font.name));
  qtFont_.setPointSize(std::max(font.size, 1));
  qtFont_.setBold(font.bold);
  qtFontOf_ = font;
  qtFontBuilt_ = true;
  return qtFont_;
}

int ChartSurface::TextWidth(const std::string& text) const {
  return QFontMetrics(QtFont(), &image_).horizontalAdvance(QString::fromStdString(text));
}

int ChartSurface::TextHeight(const std::string&) const {
  return QFontMetrics(QtFont(), &image_).height();
}

QRect ChartSurface::TextOut(int x, int y, const std::string& text) {
  const QFont& f = QtFont();
  const QFontMetrics fm(f, &image_);
  const QString s = QString::fromStdString(text);
  const QRect box(x, y, fm.horizontalAdvance(s), fm.height());
  QPainter p(&image_);
  p.setFont(f);
  p.setPen(ToQColor(font.color));
  p.drawText(QPoint(x, y + fm.ascent()), s);
  return box;
}

QRect ChartSurface::TextOutUp(int x, int y, const std::string& text) {
  const QFont& f = QtFont();
  const QFontMetrics fm(f, &image_);
  const QString s = QString::fromStdString(text);
  const int length = fm.horizontalAdvance(s);
  const QRect box(x, y, fm.height(), length);
  QPainter p(&image_);
  p.setFont(f);
  p.setPen(ToQColor(font.color));
  // The text's start sits at the box's bottom-left, its top edge facing left.
  p.translate(x, y + length);
  p.rotate(-90);
  p.drawText(QPoint(0, fm.ascent()), s);
  return box;
}

}  // namespace kolvane::chart
