#include "chart/ChartSurface.h"
#include "chart/PinnedFonts.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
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

// Through a painter the pen is as wide as on the image in surface pixels, so it grows with the
// scale; the image's lines run through pixel centres.
QPen TargetPen(const ChartPen& pen) {
  QPen p(ToQColor(pen.color));
  p.setStyle(QtPenStyle(pen.style));
  p.setWidthF(std::max(pen.width, 1));
  return p;
}

QPointF Centre(QPoint p) {
  return QPointF(p) + QPointF(0.5, 0.5);
}

QImage MetricsImage(int width, int height) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  return image;
}

}  // namespace

ChartSurface::ChartSurface(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      image_(MetricsImage(width, height)) {
  image_.fill(Qt::white);
}

ChartSurface::ChartSurface(int width, int height, QPainter& painter)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      image_(MetricsImage(1, 1)),
      target_(&painter) {}

void ChartSurface::LineTo(int x, int y) {
  if (pen.style != PenStyle::Clear && target_) {
    Target().setPen(TargetPen(pen));
    target_->drawLine(Centre(penPos_), Centre(QPoint(x, y)));
    target_->restore();
  } else if (pen.style != PenStyle::Clear) {
    QPainter p(&image_);
    if (clip_) p.setClipRect(*clip_);
    p.setPen(QtPen(pen));
    p.drawLine(penPos_, QPoint(x, y));
  }
  penPos_ = QPoint(x, y);
}

void ChartSurface::Ellipse(int x1, int y1, int x2, int y2) {
  if (target_) {
    Target().setPen(TargetPen(pen));
    target_->setBrush(brush.style == BrushStyle::Solid ? QBrush(ToQColor(brush.color)) : QBrush());
    target_->drawEllipse(QRectF(std::min(x1, x2) + 0.5, std::min(y1, y2) + 0.5,
                                std::abs(x2 - x1) - 1, std::abs(y2 - y1) - 1));
    target_->restore();
    return;
  }
  QPainter p(&image_);
  if (clip_) p.setClipRect(*clip_);
  p.setPen(QtPen(pen));
  if (brush.style == BrushStyle::Solid) p.setBrush(ToQColor(brush.color));
  // Qt's outline covers width + 1 columns; the box here excludes its right and bottom edges.
  p.drawEllipse(
      QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) - 1, std::abs(y2 - y1) - 1));
}

void ChartSurface::Polygon(std::span<const QPoint> points) {
  if (points.empty()) return;
  if (target_) {
    QPolygonF shape;
    for (QPoint point : points)
      shape << Centre(point);
    Target().setPen(pen.style == PenStyle::Clear ? QPen(Qt::NoPen) : TargetPen(pen));
    target_->setBrush(brush.style == BrushStyle::Solid ? QBrush(ToQColor(brush.color)) : QBrush());
    target_->drawPolygon(shape);
    target_->restore();
    return;
  }
  QPainter p(&image_);
  if (clip_) p.setClipRect(*clip_);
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
  const QRect r = rect.intersected(Visible());
  if (target_) {
    if (!r.isEmpty()) target_->fillRect(QRectF(r), ToQColor(colour));
    return;
  }
  const QRgb c = ToRgb(colour);
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(row + r.left(), row + r.right() + 1, c);
  }
}

void ChartSurface::SetPixel(int x, int y, TColor colour) {
  if (!Contains(x, y) || (clip_ && !clip_->contains(x, y))) return;
  if (target_) {
    target_->fillRect(QRectF(x, y, 1, 1), ToQColor(colour));
    return;
  }
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToRgb(colour);
}

void ChartSurface::XorPixel(int x, int y, QRgb mask) {
  if (!Contains(x, y) || target_) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] ^= (mask & 0x00FFFFFFu);
}

QRgb ChartSurface::Pixel(int x, int y) const {
  if (!Contains(x, y) || target_) return qRgb(255, 255, 255);
  return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x] | 0xFF000000u;
}

void ChartSurface::HLine(int x1, int x2, int y, TColor colour) {
  const QRect v = Visible();
  if (y < v.top() || y > v.bottom()) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, v.left());
  x2 = std::min(x2, v.right());
  if (x1 > x2) return;
  if (target_) {
    target_->fillRect(QRectF(x1, y, x2 - x1 + 1, 1), ToQColor(colour));
    return;
  }
  auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
  std::fill(row + x1, row + x2 + 1, ToRgb(colour));
}

void ChartSurface::VLine(int x, int y1, int y2, TColor colour) {
  const QRect v = Visible();
  if (x < v.left() || x > v.right()) return;
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, v.top());
  y2 = std::min(y2, v.bottom());
  if (target_) {
    if (y1 <= y2) target_->fillRect(QRectF(x, y1, 1, y2 - y1 + 1), ToQColor(colour));
    return;
  }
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

QRect ChartSurface::Visible() const {
  const QRect whole(0, 0, width_, height_);
  return clip_ ? whole.intersected(*clip_) : whole;
}

QPainter& ChartSurface::Target() {
  target_->save();
  if (clip_) target_->setClipRect(QRectF(*clip_), Qt::IntersectClip);
  return *target_;
}

QFont ChartSurface::TargetFont() const {
  QFont f = QtFont();
  // A point on the target is a point at the device's resolution; on the image it is one at
  // 96 dots an inch, which the target's transform then scales.
  const int dpi = target_->device() ? target_->device()->logicalDpiY() : 96;
  f.setPointSizeF(f.pointSizeF() * 96.0 / std::max(dpi, 1));
  return f;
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
  if (target_) {
    Target().setFont(TargetFont());
    target_->setPen(ToQColor(font.color));
    target_->drawText(QPointF(x, y + fm.ascent()), s);
    target_->restore();
    return box;
  }
  QPainter p(&image_);
  if (clip_) p.setClipRect(*clip_);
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
  if (target_) {
    Target().setFont(TargetFont());
    target_->setPen(ToQColor(font.color));
    target_->translate(x, y + length);
    target_->rotate(-90);
    target_->drawText(QPointF(0, fm.ascent()), s);
    target_->restore();
    return box;
  }
  QPainter p(&image_);
  if (clip_) p.setClipRect(*clip_);
  p.setFont(f);
  p.setPen(ToQColor(font.color));
  // The text's start sits at the box's bottom-left, its top edge facing left.
  p.translate(x, y + length);
  p.rotate(-90);
  p.drawText(QPoint(0, fm.ascent()), s);
  return box;
}

}  // namespace kolvane::chart
