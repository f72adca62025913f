// A chart surface drawn through a painter gives the drawing it gives as an image, at any scale;
// a clip keeps every kind of drawing inside it.
#include "chart/xygraph.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <array>
#include <functional>

namespace kolvane::chart {
namespace {

constexpr TColor kBackground = 0xFDECCA;
constexpr TColor kForeground = 0x800000;

// Something of every primitive: the frame and axes (pixel runs), grid dots, solid and dotted
// lines, markers (ellipses and polygons), text both ways.
void Draw(ChartSurface& s) {
  XyGraph g;
  g.GraphBegin(s, kBackground, kForeground, 1.0);
  g.GraphArea(0, 100, 5, 100, 80, 20, 40, 40, true);
  g.w0 = 4;
  g.GraphXAxis(clBlue, "Ls(m3/h)", 0, 0, 30, 0, 5, true, false, true, 0);
  g.h0 = 20;
  g.GraphYAxis(clBlue, "Vs(m3/h)", 5, 0, 8000, 0, 5, false, false, true, 0);
  g.GraphTitle(clRed, "筛板-负荷性能图");
  s.font.name = "宋体";
  s.font.size = 10;
  s.pen = {clRed, PenStyle::Solid, 1};
  g.GraphMoveTo(2, 1500);
  g.GraphLineTo(26, 1800);
  g.GraphLineTo(26, 6500);
  s.pen.style = PenStyle::Dot;
  g.GraphLineTo(2, 7300);
  s.pen.style = PenStyle::Solid;
  g.GraphMarker(1, 0, 1, 4, 1600);
  g.GraphMarker(1, 0, 2, 7.2, 3240);
  g.GraphMarker(3, 0, 2, 7.2, 1700);
  g.GraphText(clRed, "操作线", -1, 7.2, 3240, 0, 0);
  s.TextOutUp(4, 60, "级");
  g.GraphFlush();
}

// The drawing through a painter on an image `scale` times as large.
QImage DrawnThroughAPainter(int scale) {
  QImage page(419 * scale, 260 * scale, QImage::Format_RGB32);
  page.setDotsPerMeterX(3780);
  page.setDotsPerMeterY(3780);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.scale(scale, scale);
  ChartSurface s(419, 260, painter);
  Draw(s);
  painter.end();
  return page;
}

int DifferingPixels(const QImage& a, const QImage& b) {
  int differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x)
      differ += (a.pixel(x, y) | 0xFF000000u) != (b.pixel(x, y) | 0xFF000000u);
  }
  return differ;
}

TEST(ChartSurfaceThroughAPainter, DrawsWhatTheImageShows) {
  ChartSurface image(419, 260);
  Draw(image);
  const QImage drawn = DrawnThroughAPainter(1);
  // Only the rounding of a shape's outline or a glyph's edge may differ.
  EXPECT_LT(DifferingPixels(image.Image(), drawn), 419 * 260 / 100);
  // Nothing is kept as pixels on the surface itself.
  QImage device(10, 10, QImage::Format_RGB32);
  QPainter painter(&device);
  ChartSurface painted(419, 260, painter);
  EXPECT_TRUE(painted.Painted());
  EXPECT_EQ(painted.Width(), 419);
  EXPECT_EQ(painted.Pixel(1, 1), qRgb(255, 255, 255));
}

TEST(ChartSurfaceThroughAPainter, ScalesEveryPartOfTheDrawingAlike) {
  ChartSurface image(419, 260);
  Draw(image);
  const QImage large = DrawnThroughAPainter(3);
  // The frame's corners and the background in between, three times as far out.
  EXPECT_EQ(large.pixel(0, 0) | 0xFF000000u, ToRgb(kForeground));
  EXPECT_EQ(large.pixel(3 * 419 - 1, 3 * 260 - 1) | 0xFF000000u, ToRgb(kForeground));
  EXPECT_EQ(large.pixel(4, 4) | 0xFF000000u, ToRgb(kBackground));
  // Each image pixel is a 3 x 3 square of the large drawing, so the two agree cell by cell
  // where the image is one colour around a pixel.
  int compared = 0, differ = 0;
  for (int y = 1; y < 259; ++y) {
    for (int x = 1; x < 418; ++x) {
      const QRgb c = image.Pixel(x, y);
      bool uniform = true;
      for (int dy = -1; dy <= 1 && uniform; ++dy)
        for (int dx = -1; dx <= 1 && uniform; ++dx)
          uniform = image.Pixel(x + dx, y + dy) == c;
      if (!uniform) continue;
      ++compared;
      differ += (large.pixel(3 * x + 1, 3 * y + 1) | 0xFF000000u) != c;
    }
  }
  EXPECT_GT(compared, 419 * 260 / 2);
  EXPECT_LT(differ, compared / 200);
}

TEST(ChartSurfaceClip, LeavesOutWhatLiesOutsideItInEitherKind) {
  const QRect clip(100, 50, 200, 100);
  auto drawAcross = [&](ChartSurface& s) {
    s.FillRect(QRect(0, 0, 400, 200), clWhite);
    s.SetClip(clip);
    s.pen = {clRed, PenStyle::Solid, 3};
    s.MoveTo(0, 0);
    s.LineTo(399, 199);
    s.HLine(0, 399, 120, clBlue);
    s.VLine(250, 0, 199, clBlue);
    s.SetPixel(10, 10, clBlue);
    s.FillRect(QRect(0, 140, 400, 20), clBlue);
    s.brush = {clRed, BrushStyle::Solid};
    s.Ellipse(280, 20, 340, 80);
    const std::array<QPoint, 3> triangle{QPoint(50, 100), QPoint(150, 100), QPoint(100, 190)};
    s.Polygon(triangle);
    s.font.size = 20;
    s.TextOut(260, 130, "液泛线");
    s.SetClip(std::nullopt);
  };
  ChartSurface image(400, 200);
  drawAcross(image);
  QImage page(400, 200, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    ChartSurface painted(400, 200, painter);
    drawAcross(painted);
  }
  for (const QImage& drawn : {image.Image(), page}) {
    int inside = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 400; ++x) {
        const bool white = (drawn.pixel(x, y) | 0xFF000000u) == qRgb(255, 255, 255);
        if (!clip.contains(x, y)) {
          ASSERT_TRUE(white) << x << "," << y;
        } else {
          inside += !white;
        }
      }
    }
    EXPECT_GT(inside, 500);
  }
}

}  // namespace
}  // namespace kolvane::chart
