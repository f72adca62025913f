#pragma once
// The paint surface a chart draws on: a fixed-size 32-bit image with its own pen, brush, font and
// pen position, which callers set directly between chart calls, as on any canvas. The same
// drawing can go through a painter onto any paint device instead (a PDF page, a printer), as
// lines, shapes and text rather than pixels.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>
#include <span>
#include <string>

#include "core/Colors.h"

class QPainter;

namespace kolvane::chart {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

struct ChartPen {
  TColor color = clBlack;
  PenStyle style = PenStyle::Solid;
  int width = 1;
};

enum class BrushStyle { Solid, Clear };

struct ChartBrush {
  TColor color = clWhite;
  BrushStyle style = BrushStyle::Solid;
};

struct ChartFont {
  std::string name = "Arial";
  int size = 8;  // points
  bool bold = false;
  TColor color = clBlack;
};

class ChartSurface {
 public:
  ChartSurface(int width, int height);
  // A surface of width x height pixels drawn through `painter`, whose transform takes surface
  // pixels to the device (the caller translates and scales it). Text has the sizes and places
  // it has on an image, so the drawing is the image's, only sharp at any scale. Nothing is kept:
  // Image() holds no drawing and Pixel() reads white.
  ChartSurface(int width, int height, QPainter& painter);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const QImage& Image() const { return image_; }
  QImage& Image() { return image_; }
  // Drawn through a painter rather than into the image.
  bool Painted() const { return target_ != nullptr; }

  ChartPen pen;
  ChartBrush brush;
  ChartFont font;

  // Drawing outside the rectangle (surface pixels, inclusive) is left out until the clip is
  // cleared with nothing.
  void SetClip(std::optional<QRect> clip) { clip_ = clip; }

  QPoint PenPos() const { return penPos_; }
  void MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
  // A line from the pen position to (x, y) with the pen; the pen position moves there.
  void LineTo(int x, int y);
  // Bounding box with the right and bottom edges outside the shape; inside filled with the brush.
  void Ellipse(int x1, int y1, int x2, int y2);
  void Polygon(std::span<const QPoint> points);
  void FillRect(const QRect& rect, TColor colour);

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
  // Pixels outside the surface are ignored (reads give white). Through a painter a pixel is a
  // square of the pen's colour, and an exclusive-or changes nothing.
  void SetPixel(int x, int y, TColor colour);
  void XorPixel(int x, int y, QRgb mask);
  QRgb Pixel(int x, int y) const;
  void HLine(int x1, int x2, int y, TColor colour);  // inclusive
  void VLine(int x, int y1, int y2, TColor colour);  // inclusive

  // The font for `font`, built again only when its name, size or boldness has changed.
  const QFont& QtFont() const;
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  // Text in the font and font colour with its top-left corner at (x, y); returns its box.
  QRect TextOut(int x, int y, const std::string& text);
  // Text reading upwards; (x, y) is the top-left corner of the rotated box, which is returned.
  QRect TextOutUp(int x, int y, const std::string& text);

 private:
  // The font drawn through the target painter: as large on the surface as QtFont on the image.
  QFont TargetFont() const;
  // The surface, or the part of it within the clip.
  QRect Visible() const;
  // The target painter saved and clipped as the surface is; restored by the caller.
  QPainter& Target();

  int width_;
  int height_;
  QImage image_;
  QPainter* target_ = nullptr;
  std::optional<QRect> clip_;
  QPoint penPos_;
  // What QtFont last built, and for which name, size and boldness.
  mutable QFont qtFont_;
  mutable ChartFont qtFontOf_;
  mutable bool qtFontBuilt_ = false;
};

}  // namespace kolvane::chart
