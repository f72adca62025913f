/*
 * Checks XyGraph's drawing and coordinate mapping on a ChartSurface by comparing pixels, pen and
 * font state, and the calls it makes on fake cursor hosts and printers. Each chart follows the
 * same order: GraphBegin fills and frames the surface, GraphArea picks a plot rectangle, and the
 * axis calls fix the data ranges that GraphToPixel and GraphToData use. Only then are lines,
 * markers, text, sampled functions, crosshairs and prints produced. Markers are queued and reach
 * the surface at GraphFlush or at a later axis declaration such as GraphYAxis. The
 * LoadDiagramChart fixture and its subclasses share one surface and one graph, and cases that loop
 * call SetUp again to start from a fresh picture.
 */
#include "chart/xygraph.h"

#include <gtest/gtest.h>

#include <limits>

#include <QFontInfo>
#include <stdexcept>
#include <string>
#include <vector>

namespace kolvane::chart {
namespace {

// Fill and frame colours for every GraphBegin here; the crosshair checks expect plot pixels to
// flip between these two.
constexpr TColor kBackground = 0xFDECCA;
constexpr TColor kForeground = 0x800000;

// Compares through ToRgb so that expectations can be written as TColor values rather than raw
// surface pixels.
bool Is(const ChartSurface& s, int x, int y, TColor colour) {
  return s.Pixel(x, y) == ToRgb(colour);
}

// Bounding box of the pixels that differ from the reference picture.
QRect ChangedBox(const QImage& before, const ChartSurface& s) {
  // Starts as a null rectangle, so the result stays empty when nothing changed; the tests check
  // for that with isEmpty.
  QRect box;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      // Forcing the alpha byte to full makes the comparison depend on colour only.
      if ((before.pixel(x, y) | 0xFF000000u) != s.Pixel(x, y)) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// The load performance diagram's frame: 419 x 260 surface, plot columns 80 … 399, rows 53 … 220.
class LoadDiagramChart : public ::testing::Test {
 protected:
  // Runs before each test, and again wherever a case loop needs a fresh picture; GraphBegin
  // refills the same surface. With these arguments the area spans 5 % to 100 % of the height, so
  // its top is 13 of 260, and the margins are 80 left, 20 right and 40 top and bottom, which gives
  // plot columns 80 … 399 and rows 53 … 220.
  void SetUp() override {
    graph.GraphBegin(surface, kBackground, kForeground, 1.0);
    graph.GraphArea(0, 100, 5, 100, 80, 20, 40, 40, true);
  }
  void Axes(double xMax, double yMax, bool xGrid = false, bool yGrid = false) {
    // Tick lengths come from w0 (4 gives 4-pixel major and 2-pixel minor ticks, see
    // AxisLinesAndTicks), so it is pinned before the x axis is drawn instead of keeping the value
    // GraphBegin chose.
    graph.w0 = 4;
    graph.GraphXAxis(clBlue, "Ls(m3/h)", 0, 0, xMax, 0, 5, xGrid, false, true, 0);
    // h0 is pinned in the same way before the y axis; TextAnchoring relies on 20 putting a
    // middle-anchored text's top 10 pixels above its point.
    graph.h0 = 20;
    graph.GraphYAxis(clBlue, "Vs(m3/h)", 5, 0, yMax, 0, 5, yGrid, false, true, 0);
  }

  ChartSurface surface{419, 260};
  XyGraph graph;
};

TEST_F(LoadDiagramChart, BeginFillsAndFramesTheSurface) {
  EXPECT_TRUE(Is(surface, 0, 0, kForeground));
  EXPECT_TRUE(Is(surface, 418, 259, kForeground));
  // (200, 0) lies on the top edge and (0, 130) on the left edge; both are frame pixels, while the
  // inner pixels at (1, 1) and (417, 258) keep the fill.
  EXPECT_TRUE(Is(surface, 200, 0, kForeground));
  EXPECT_TRUE(Is(surface, 0, 130, kForeground));
  EXPECT_TRUE(Is(surface, 1, 1, kBackground));
  EXPECT_TRUE(Is(surface, 417, 258, kBackground));
  EXPECT_EQ(surface.pen.color, kForeground);
  EXPECT_EQ(surface.pen.style, PenStyle::Solid);
  EXPECT_EQ(surface.pen.width, 1);
  EXPECT_EQ(surface.font.name, "Arial");
  EXPECT_EQ(surface.font.size, 8);
  // The exact values depend on the font, so only their signs and their order are checked.
  EXPECT_GT(graph.w0, 0);
  EXPECT_GT(graph.h0, graph.w0);
}

TEST(XyGraph, FontScale) {
  struct Case {
    double scale;
    int size;
  };
  // The size is 8 times the scale, rounded half to even: 1.0625 gives 8.5 and rounds to 8, while
  // 1.1875 gives 9.5 and rounds to 10. A scale of 0 gives the same 8 as a scale of 1.
  const Case cases[] = {{0, 8}, {1, 8}, {1.5, 12}, {1.0625, 8}, {1.1875, 10}};
  ChartSurface surface(50, 50);
  XyGraph graph;
  for (const auto& c : cases) {
    // Calls GraphBegin again on the same graph and surface for each case, so a previous case's
    // font size does not carry over.
    graph.GraphBegin(surface, kBackground, kForeground, c.scale);
    EXPECT_EQ(surface.font.size, c.size) << c.scale;
  }
}

TEST_F(LoadDiagramChart, AreaAndPlotRectangles) {
  const GraphAreaState* g = graph.CurrentGraph();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->areaLeft, 0);
  // areaRight and areaBottom are one past the last column and row. The plot width of 319 is 419 −
  // 80 − 20, its bottom of 220 is 260 − 40, and its height of 167 is 220 − (13 + 40).
  EXPECT_EQ(g->areaRight, 419);
  EXPECT_EQ(g->areaTop, 13);
  EXPECT_EQ(g->areaBottom, 260);
  EXPECT_EQ(g->left, 80);
  EXPECT_EQ(g->width, 319);
  EXPECT_EQ(g->bottom, 220);
  EXPECT_EQ(g->height, 167);
  EXPECT_TRUE(g->valid);
}

TEST(XyGraph, AreaPercentagesAreClampedAndOrdered) {
  struct Case {
    double x1, x2, y1, y2;
    int margins;
    int left, right, top, bottom;
    bool valid;
  };
  // The percentages are clamped to 0 … 100 and swapped when they are reversed. Pixel edges round
  // half to even, so 12.5 gives 12 and 37.5 gives 38. The area is valid only while the margins
  // leave a plot of positive size: margins of 49 leave 2 pixels, and margins of 50 leave 0.
  const Case cases[] = {
      {0, 100, 0, 100, 0, 0, 100, 0, 100, true},
      {100, 0, 100, 0, 0, 0, 100, 0, 100, true},
      {-20, 150, 50, 250, 0, 0, 100, 50, 100, true},
      {12.5, 37.5, 0, 100, 0, 12, 38, 0, 100, true},  // halves to even
      {0, 10, 0, 100, 5, 0, 10, 0, 100, false},       // margins eat the plot
      {0, 100, 0, 100, 49, 0, 100, 0, 100, true},
      {0, 100, 0, 100, 50, 0, 100, 0, 100, false},
  };
  ChartSurface surface(100, 100);
  XyGraph graph;
  for (const auto& c : cases) {
    // Restarts the graph for each case so that earlier areas do not count against the area limit.
    graph.GraphBegin(surface, kBackground, kForeground, 1);
    graph.GraphArea(c.x1, c.x2, c.y1, c.y2, c.margins, c.margins, c.margins, c.margins, true);
    const GraphAreaState* g = graph.CurrentGraph();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->areaLeft, c.left) << c.x1;
    EXPECT_EQ(g->areaRight, c.right) << c.x2;
    EXPECT_EQ(g->areaTop, c.top) << c.y1;
    EXPECT_EQ(g->areaBottom, c.bottom) << c.y2;
    EXPECT_EQ(g->valid, c.valid) << c.x1 << " " << c.margins;
  }
}

TEST(XyGraph, NinthAreaInvalidatesTheCurrentOne) {
  ChartSurface surface(100, 100);
  XyGraph graph;
  graph.GraphBegin(surface, kBackground, kForeground, 1);
  // Fills all 8 area slots; each of them is valid.
  for (int i = 0; i < 8; ++i)
    graph.GraphArea(0, 100, 0, 100, 0, 0, 0, 0, true);
  ASSERT_TRUE(graph.CurrentGraph()->valid);
  // A ninth area is refused: the count stays at 8, and the current area becomes invalid instead of
  // being replaced.
  graph.GraphArea(0, 100, 0, 100, 0, 0, 0, 0, true);
  EXPECT_EQ(graph.GraphCount(), 8);
  EXPECT_FALSE(graph.CurrentGraph()->valid);

  const QImage before = surface.Image();
  // On an invalid area, both the axis and the title are ignored: the axis is not declared and no
  // pixel changes.
  graph.GraphXAxis(clBlue, "X", 0, 0, 10, 0, 1, true, false, true, 0);
  graph.GraphTitle(clRed, "title");
  EXPECT_FALSE(graph.CurrentGraph()->x.declared);
  EXPECT_EQ(surface.Image(), before);
}

TEST_F(LoadDiagramChart, DataToPixels) {
  Axes(10, 100);
  struct Case {
    double x, y;
    QPoint pixel;
  };
  // x 0 … 10 maps to columns 80 … 399 and y 0 … 100 to rows 220 … 53, with halves rounded to even.
  // For (5, 50) that is 80 + 159.5 = 239.5, giving 240, and 220 − 83.5 = 136.5, giving 136. For
  // (−1, 110) it is 80 − 31.9 = 48.1 and 220 − 183.7 = 36.3. Results saturate at the 16-bit limits
  // instead of overflowing.
  const Case cases[] = {
      {0, 0, {80, 220}},
      {10, 100, {399, 53}},
      {5, 50, {240, 136}},  // 239.5 and 136.5: halves to even
      {-1, 110, {48, 36}},  // outside the plot: not clipped
      {1e12, -1e12, {32767, 32767}},
      {-1e12, 1e12, {-32768, -32768}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(graph.GraphToPixel(c.x, c.y), c.pixel) << c.x;
}

TEST_F(LoadDiagramChart, PixelsToDataRoundTrip) {
  Axes(7.3, 123.4);
  // Covers both plot edges and interior points. Each pixel's data value has to map back to that
  // same pixel.
  for (int px : {80, 81, 150, 239, 398, 399}) {
    for (int py : {53, 54, 100, 219, 220}) {
      const auto [x, y] = graph.GraphToData(px, py);
      EXPECT_EQ(graph.GraphToPixel(x, y), QPoint(px, py)) << px << "," << py;
      // The y value that comes back carries only float precision.
      EXPECT_EQ(y, static_cast<double>(static_cast<float>(y)));
    }
  }
}

TEST_F(LoadDiagramChart, PixelsToDataClampToTheSurface) {
  Axes(10, 100);
  // Pixel positions are clamped to 0 … width and 0 … height, the same one-past-the-end limits as
  // areaRight and areaBottom, before they are converted.
  EXPECT_EQ(graph.GraphToData(-50, 1000), graph.GraphToData(0, 260));
  EXPECT_EQ(graph.GraphToData(5000, -7), graph.GraphToData(419, 0));
  EXPECT_DOUBLE_EQ(graph.GraphToData(80, 220).first, 0);
  // Outside the plot the mapping keeps extrapolating linearly: column 0 is 80 pixels left of x =
  // 0, which gives −80 / 319 × 10.
  EXPECT_DOUBLE_EQ(graph.GraphToData(0, 220).first, -80.0 / 319 * 10);
}

TEST_F(LoadDiagramChart, RangeModeOneWidensTheShownRange) {
  graph.w0 = 4;
  // With range mode 1, the upper limit of 10.7 is widened to 11 and the minor step of 0.5 is kept,
  // so column 399 now stands for 11.
  graph.GraphXAxis(clBlue, "Ls(m3/h)", 0, 0, 10.7, 0.5, 5, false, false, true, 1);
  const ChartAxis& x = graph.CurrentGraph()->x;
  EXPECT_DOUBLE_EQ(x.lo, 0);
  EXPECT_DOUBLE_EQ(x.hi, 11);
  EXPECT_DOUBLE_EQ(x.minor, 0.5);
  EXPECT_EQ(graph.GraphToPixel(11, 0).x(), 399);
}

TEST_F(LoadDiagramChart, EqualLimitsLeaveTheAxisUndeclared) {
  const QImage before = surface.Image();
  // Equal lower and upper limits (3 and 3) leave the axis undeclared and the surface unchanged.
  graph.GraphXAxis(clBlue, "Ls", 0, 3, 3, 0, 5, true, false, true, 1);
  EXPECT_FALSE(graph.CurrentGraph()->x.declared);
  EXPECT_EQ(surface.Image(), before);
}

TEST_F(LoadDiagramChart, AxisInTheBackgroundColour) {
  // A red line along the axis row shows whether the axis was drawn over it.
  struct Case {
    TColor colour;
    TColor rowAfter;
  };
  // Three colours give three outcomes. An axis in the fill colour is declared but leaves the red
  // line untouched, and the whole picture unchanged. clAxisBackground paints the axis row in the
  // fill colour. Any other colour paints the row in that colour.
  const Case cases[] = {{kBackground, clRed}, {clAxisBackground, kBackground}, {clBlue, clBlue}};
  for (const auto& c : cases) {
    // Re-runs the fixture setup so that each case starts from a freshly framed surface and a new
    // area.
    SetUp();
    // Row 220 is the x axis row, and columns 60 … 410 reach past both ends of the plot.
    surface.HLine(60, 410, 220, clRed);
    const QImage before = surface.Image();
    graph.w0 = 4;
    graph.GraphXAxis(c.colour, "Ls|m3/h", 0, 0, 10, 0, 5, true, false, true, 0);
    EXPECT_TRUE(graph.CurrentGraph()->x.declared) << c.colour;
    EXPECT_EQ(graph.GraphToPixel(10, 0).x(), 399) << c.colour;
    EXPECT_TRUE(Is(surface, 200, 220, c.rowAfter)) << c.colour;
    if (c.colour == kBackground) {
      EXPECT_EQ(surface.Image(), before);
    }
  }
}

TEST_F(LoadDiagramChart, GridLinesAreDotted) {
  Axes(10, 100, true, true);
  const GraphAreaState& g = *graph.CurrentGraph();
  ASSERT_DOUBLE_EQ(g.x.major, 1);
  ASSERT_DOUBLE_EQ(g.x.minor, 0.2);
  const int majorColumn = graph.GraphToPixel(3, 0).x();
  const int minorColumn = graph.GraphToPixel(3.4, 0).x();
  // The first y major grid row, and the row one minor step above it.
  const int majorRow = graph.GraphToPixel(0, g.y.major).y();
  const int minorRow = graph.GraphToPixel(0, g.y.major + g.y.minor).y();
  // Away from the crossings with the other axis's grid lines.
  auto crossesRow = [&](int row) {
    for (double v = 0; v <= 100; v += g.y.minor) {
      if (graph.GraphToPixel(0, v).y() == row) return true;
    }
    return false;
  };
  auto crossesColumn = [&](int column) {
    for (double v = 0; v <= 10; v += g.x.minor) {
      if (graph.GraphToPixel(v, 0).x() == column) return true;
    }
    return false;
  };
  for (int k = 1; k < g.height; ++k) {
    const int row = g.bottom - k;
    if (crossesRow(row)) continue;
    // Major grid lines are dashed 4 on and 4 off, counted from the axis: k = 1 … 3 is painted, 4 …
    // 7 is skipped, 8 … 11 is painted again. Minor grid lines light only every eighth pixel.
    EXPECT_EQ(Is(surface, majorColumn, row, clBlue), (k & 4) == 0) << "major x, k=" << k;
    EXPECT_EQ(Is(surface, minorColumn, row, clBlue), k % 8 == 0) << "minor x, k=" << k;
  }
  for (int k = 1; k < g.width; ++k) {
    const int column = g.left + k;
    if (crossesColumn(column)) continue;
    EXPECT_EQ(Is(surface, column, majorRow, clBlue), (k & 4) == 0) << "major y, k=" << k;
    EXPECT_EQ(Is(surface, column, minorRow, clBlue), k % 8 == 0) << "minor y, k=" << k;
  }
}

TEST_F(LoadDiagramChart, NoGridWithoutTheFlagAndNoneOnTheLeftEdge) {
  graph.w0 = 4;
  // The grid flag is set here, yet column 80, the plot's left edge, stays in the fill colour.
  graph.GraphXAxis(clBlue, "Ls", 0, 0, 10, 0, 5, true, false, true, 0);
  // Only the x axis is declared, so the left edge carries no axis line; its grid line is left out.
  for (int row = 53; row < 220; ++row)
    EXPECT_TRUE(Is(surface, 80, row, kBackground)) << row;

  // The second half restarts the chart and declares both axes without grid flags. Neither the
  // column at x = 3 nor the row at y = 40 may then carry a grid line.
  SetUp();
  Axes(10, 100);
  const int column = graph.GraphToPixel(3, 0).x();
  const int row = graph.GraphToPixel(0, 40).y();
  for (int r = 53; r < 220; ++r)
    EXPECT_TRUE(Is(surface, column, r, kBackground)) << r;
  for (int c = 81; c <= 399; ++c)
    EXPECT_TRUE(Is(surface, c, row, kBackground)) << c;
}

TEST_F(LoadDiagramChart, AxisLinesAndTicks) {
  Axes(10, 100);
  // The axis lines cover exactly the plot span: row 220 from column 80 to 399, and column 80 from
  // row 53 to 220. One pixel past either end stays unpainted.
  for (int x = 80; x <= 399; ++x)
    EXPECT_TRUE(Is(surface, x, 220, clBlue)) << x;
  for (int y = 53; y <= 220; ++y)
    EXPECT_TRUE(Is(surface, 80, y, clBlue)) << y;
  EXPECT_FALSE(Is(surface, 400, 220, clBlue));
  EXPECT_FALSE(Is(surface, 80, 52, clBlue));
  // w0 = 4: major ticks 4 pixels, minor ticks 2, pointing out of the plot.
  const int major = graph.GraphToPixel(3, 0).x();
  const int minor = graph.GraphToPixel(3.4, 0).x();
  // Ticks grow outward from the axis row: a major tick at row 220 reaches row 223 and does not
  // show at row 219 inside the plot, while a minor tick stops at row 221.
  EXPECT_TRUE(Is(surface, major, 223, clBlue));
  EXPECT_FALSE(Is(surface, major, 219, clBlue));
  EXPECT_TRUE(Is(surface, minor, 221, clBlue));
  EXPECT_FALSE(Is(surface, minor, 223, clBlue));
  const int yMajor = graph.GraphToPixel(0, graph.CurrentGraph()->y.major).y();
  // The y axis major tick likewise runs left from column 80 to column 77.
  EXPECT_TRUE(Is(surface, 77, yMajor, clBlue));
  EXPECT_FALSE(Is(surface, 81, yMajor, clBlue));
  // The axis leaves its colour on the pen for the caller.
  EXPECT_EQ(surface.pen.color, clBlue);
}

// The tray plan: the plot is the whole surface, so the axes' ticks, labels and titles land off it.
TEST(XyGraph, TrayPlanAxesLeaveOnlyTheLeftColumnAndTheZeroLine) {
  ChartSurface surface(185, 185);
  XyGraph graph;
  graph.GraphBegin(surface, kBackground, kForeground, 1.0);
  // Zero margins and 0 … 100 % make the plot the whole 185 × 185 surface.
  graph.GraphArea(0, 100, 0, 100, 0, 0, 0, 0, true);
  graph.GraphXAxis(clBlue, "X", 0, -500, 500, 1, 1, false, false, false, 0);
  graph.GraphYAxis(clBlue, "Y", 5, -500, 500, 1, 1, false, false, false, 0);
  const int zeroRow = graph.GraphToPixel(0, 0).y();
  // y = 0 is the middle of −500 … 500, so its row is 185 − 92.5 = 92.5, which rounds half to even
  // to 92.
  EXPECT_EQ(zeroRow, 92);
  for (int y = 0; y < 185; ++y) {
    for (int x = 1; x < 185; ++x) {
      // Column 0 is skipped here and checked separately below, where it has to be fully blue.
      // Everywhere else, only the zero row may be blue, and only in the dashed 4-on, 4-off
      // pattern.
      const bool expected = y == zeroRow && (x & 4) == 0;
      ASSERT_EQ(Is(surface, x, y, clBlue), expected) << x << "," << y;
    }
  }
  for (int y = 0; y < 185; ++y)
    EXPECT_TRUE(Is(surface, 0, y, clBlue)) << y;
}

TEST_F(LoadDiagramChart, TitleIsBiggerBoldAndTheFontIsRestored) {
  Axes(10, 100);
  // A size other than the fixture's 8, so that restoring the font is visible.
  surface.font.size = 9;
  const QImage before = surface.Image();
  graph.GraphTitle(clRed, "筛板-负荷性能图");
  EXPECT_EQ(surface.font.size, 9);
  EXPECT_FALSE(surface.font.bold);
  const QRect box = ChangedBox(before, surface);
  ASSERT_FALSE(box.isEmpty());
  // The title is drawn below the area's top (13) with at least a 4-pixel gap, centred within 3
  // pixels of the plot's middle column 80 + 159.
  EXPECT_GE(box.top(), 13 + 4);
  EXPECT_NEAR(box.center().x(), 80 + 319 / 2, 3);

  const QImage after = surface.Image();
  // An empty title draws nothing.
  graph.GraphTitle(clRed, "");
  EXPECT_EQ(surface.Image(), after);
}

TEST_F(LoadDiagramChart, LineToTheSamePixelDrawsNothing) {
  Axes(10, 100);
  surface.pen = ChartPen{clRed, PenStyle::Solid, 3};
  graph.GraphMoveTo(5, 50);
  const QImage before = surface.Image();
  // (5.001, 50.01) still maps to (240, 136): 80 + 159.53 rounds to 240, and 220 − 83.52 rounds to
  // 136. A line of zero length draws nothing, even with a 3-pixel pen, and the pen position stays
  // put.
  graph.GraphLineTo(5.001, 50.01);
  EXPECT_EQ(surface.Image(), before);
  EXPECT_EQ(surface.PenPos(), QPoint(240, 136));
  graph.GraphLineTo(6, 50);
  EXPECT_TRUE(Is(surface, 250, 136, clRed));
  EXPECT_EQ(surface.PenPos(), graph.GraphToPixel(6, 50));
}

TEST_F(LoadDiagramChart, LinesUseTheSurfacePenAndAreNotClipped) {
  Axes(10, 100);
  surface.pen.color = clRed;
  graph.GraphMoveTo(-2, 50);
  // Both ends lie outside the plot, at x = −2 and x = 12. The line is painted beyond the plot on
  // both sides, at columns 60 and 410.
  graph.GraphLineTo(12, 50);
  EXPECT_TRUE(Is(surface, 60, 136, clRed));
  EXPECT_TRUE(Is(surface, 410, 136, clRed));
}

struct MarkerCase {
  const char* what;
  int kind;
  // The corners are inclusive. With size 10, a circle's box runs from −5 to +5, which is 11
  // pixels.
  QRect box;  // relative to the marker's pixel
};

TEST_F(LoadDiagramChart, MarkerKindsAndSizes) {
  // size 10: c = 5, e = 7
  const MarkerCase cases[] = {
      {"circle", 1, QRect(QPoint(-5, -5), QPoint(5, 5))},
      {"square", 2, QRect(QPoint(-5, -5), QPoint(5, 5))},
      {"triangle up", 3, QRect(QPoint(-5, -7), QPoint(5, 5))},
      {"triangle down", 4, QRect(QPoint(-5, -5), QPoint(5, 7))},
      {"triangle right", 5, QRect(QPoint(-5, -5), QPoint(7, 5))},
      {"triangle left", 6, QRect(QPoint(-7, -5), QPoint(5, 5))},
      {"plus", 7, QRect(QPoint(-5, -5), QPoint(5, 5))},
      {"cross", 8, QRect(QPoint(-5, -5), QPoint(5, 5))},
      {"dot", 0, QRect(0, 0, 1, 1)},
  };
  for (const auto& c : cases) {
    SetUp();
    Axes(10, 100);
    surface.pen.color = clRed;
    const QImage before = surface.Image();
    // The arguments are kind, size, fill and the data position. Nothing is drawn until the flush
    // on the next line.
    graph.GraphMarker(c.kind, 10, 0, 5, 50);
    graph.GraphFlush();
    const QPoint at = graph.GraphToPixel(5, 50);
    EXPECT_EQ(ChangedBox(before, surface), c.box.translated(at)) << c.what;
  }
}

TEST_F(LoadDiagramChart, MarkerShapes) {
  Axes(10, 100);
  surface.pen.color = clRed;
  graph.GraphMarker(7, 10, 0, 2, 50);
  graph.GraphMarker(8, 10, 0, 5, 50);
  graph.GraphFlush();
  const QPoint plus = graph.GraphToPixel(2, 50), cross = graph.GraphToPixel(5, 50);
  // The plus has its arm ends straight above and to the right of the centre, but no diagonal
  // corner. The cross has its diagonal corners, but no pixel straight above.
  EXPECT_TRUE(Is(surface, plus.x(), plus.y() - 5, clRed));
  EXPECT_TRUE(Is(surface, plus.x() + 5, plus.y(), clRed));
  EXPECT_FALSE(Is(surface, plus.x() + 5, plus.y() - 5, clRed));
  EXPECT_TRUE(Is(surface, cross.x() + 5, cross.y() - 5, clRed));
  EXPECT_TRUE(Is(surface, cross.x() - 5, cross.y() + 5, clRed));
  EXPECT_FALSE(Is(surface, cross.x(), cross.y() - 5, clRed));
}

TEST_F(LoadDiagramChart, SmallMarkersAreSinglePixels) {
  struct Case {
    int kind, size;
  };
  // A size of 1 makes circles, triangles and squares a single pixel, and kind 0 is a single pixel
  // at any size, including 0. The 3-pixel pen does not widen them.
  const Case cases[] = {{1, 1}, {3, 1}, {0, 10}, {0, 0}, {2, 1}};
  for (const auto& c : cases) {
    SetUp();
    Axes(10, 100);
    surface.pen = ChartPen{clRed, PenStyle::Solid, 3};
    const QImage before = surface.Image();
    graph.GraphMarker(c.kind, c.size, 2, 5, 50);
    graph.GraphFlush();
    EXPECT_EQ(ChangedBox(before, surface), QRect(graph.GraphToPixel(5, 50), QSize(1, 1)))
        << c.kind << "/" << c.size;
  }
}

TEST_F(LoadDiagramChart, MarkerSizeZeroTakesTheFontSize) {
  Axes(10, 100);
  surface.font.size = 10;
  // A size of 0 takes the surface's current font size, here 10.
  graph.GraphMarker(1, 0, 1, 5, 50);
  ASSERT_EQ(graph.PendingMarkers().size(), 1u);
  EXPECT_EQ(graph.PendingMarkers()[0].size, 10);
  // Sizes above 255 throw out_of_range when queued; 255 is still accepted.
  EXPECT_THROW(graph.GraphMarker(1, 256, 1, 5, 50), std::out_of_range);
  EXPECT_NO_THROW(graph.GraphMarker(1, 255, 1, 5, 50));
}

TEST_F(LoadDiagramChart, MarkerFill) {
  struct Case {
    int fill;
    TColor centre;
  };
  // A green line through the centre shows whether the inside was painted.
  const Case cases[] = {{0, 0x008000}, {1, kBackground}, {2, clRed}};
  for (const auto& c : cases) {
    SetUp();
    Axes(10, 100);
    surface.pen.color = clRed;
    // The marker is queued while the pen is red; it keeps that colour even though the pen changes
    // before the flush.
    graph.GraphMarker(1, 10, c.fill, 5, 50);
    surface.pen.color = 0x008000;
    graph.GraphMoveTo(4, 50);
    graph.GraphLineTo(6, 50);
    // Because the flush comes after the green line, the queued marker is painted on top of that
    // line.
    graph.GraphFlush();
    const QPoint at = graph.GraphToPixel(5, 50);
    EXPECT_TRUE(Is(surface, at.x() + 1, at.y(), c.centre)) << c.fill;
    EXPECT_TRUE(Is(surface, at.x() - 5, at.y(), clRed)) << c.fill;
  }
}

TEST_F(LoadDiagramChart, MarkersWaitForTheFlush) {
  Axes(10, 100);
  surface.pen = ChartPen{clRed, PenStyle::Solid, 1};
  const QImage before = surface.Image();
  graph.GraphMarker(1, 10, 2, 5, 50);
  graph.GraphMoveTo(5, 50);
  // Queues a marker at the pen position that GraphMoveTo just set. Its colour is taken from the
  // pen at queue time.
  graph.GraphMarkerHere(2, 6, 2);
  EXPECT_EQ(surface.Image(), before);
  ASSERT_EQ(graph.PendingMarkers().size(), 2u);
  EXPECT_EQ(graph.PendingMarkers()[1].colour, clRed);

  graph.GraphFlush();
  EXPECT_TRUE(graph.PendingMarkers().empty());
  EXPECT_TRUE(Is(surface, 240, 136, clRed));

  // An axis declaration flushes the markers queued before it.
  graph.GraphMarker(1, 10, 2, 8, 50);
  // Declaring an axis flushes the markers that are still queued.
  graph.GraphYAxis(clBlue, "Vs", 5, 0, 100, 0, 5, false, false, true, 0);
  EXPECT_TRUE(graph.PendingMarkers().empty());
  EXPECT_TRUE(Is(surface, graph.GraphToPixel(8, 50).x(), 136, clRed));
}

TEST_F(LoadDiagramChart, MarkersOffTheSurfaceAreDropped) {
  Axes(10, 100);
  graph.GraphMarker(1, 10, 2, -9, 50);  // column -6
  graph.GraphMarker(1, 10, 2, 5, -40);  // row 287
  graph.GraphMarker(1, 10, 2, 1e9, 50);
  graph.GraphMoveTo(5, 200);
  graph.GraphMarkerHere(1, 10, 2);
  // Markers whose pixel falls off the surface are not queued at all, whether placed directly or at
  // the pen position (5, 200) → row −114.
  EXPECT_TRUE(graph.PendingMarkers().empty());
  // A marker inside the surface is still queued after those drops.
  graph.GraphMarker(1, 10, 2, 5, 50);
  EXPECT_EQ(graph.PendingMarkers().size(), 1u);
}

struct AnchorCase {
  int hAlign, vAlign;
};

TEST_F(LoadDiagramChart, TextAnchoring) {
  const AnchorCase cases[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0},
                              {0, 1},   {1, -1}, {1, 0},  {1, 1}};
  const std::string text = "漏液线";
  for (const auto& c : cases) {
    SetUp();
    Axes(10, 100);
    graph.h0 = 20;
    surface.font.name = "宋体";
    surface.font.size = 10;
    const int width = surface.TextWidth(text), height = surface.TextHeight(text);
    const QPoint at = graph.GraphToPixel(5, 50);
    const QImage before = surface.Image();
    // The arguments are colour, text, horizontal alignment, data position and vertical alignment.
    // The returned box is where the text was placed.
    const auto box = graph.GraphText(clRed, text, c.hAlign, 5, 50, c.vAlign, 0);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->size(), QSize(width, height));
    // Horizontal anchoring: −1 ends the text 3 pixels left of the point, 0 centres it on the point
    // (integer half width), and 1 starts it 3 pixels to the right. Vertical anchoring: −1 puts the
    // text above the point, 0 puts its top h0 / 2 = 10 pixels above, and 1 puts it below.
    const int left = c.hAlign < 0    ? at.x() - 3 - width
                     : c.hAlign == 0 ? at.x() - width / 2
                                     : at.x() + 3;
    const int top = c.vAlign < 0 ? at.y() - height : c.vAlign == 0 ? at.y() - 10 : at.y();
    EXPECT_EQ(box->topLeft(), QPoint(left, top)) << c.hAlign << "," << c.vAlign;
    const QRect changed = ChangedBox(before, surface);
    EXPECT_FALSE(changed.isEmpty());
    // Drawn pixels may spill at most one pixel past the reported box.
    EXPECT_TRUE(box->adjusted(-1, -1, 1, 1).contains(changed)) << c.hAlign << "," << c.vAlign;
  }
}

TEST(XyGraph, SongTiResolvesToTheSerifCjkFace) {
  ChartSurface surface(10, 10);
  surface.font.name = "宋体";
  // QFontInfo reports the family Qt actually resolved, so this check passes only where that face
  // is installed.
  EXPECT_EQ(QFontInfo(surface.QtFont()).family(), "Noto Serif CJK SC");
}

TEST_F(LoadDiagramChart, TextsOffTheSurfaceAreDropped) {
  Axes(10, 100);
  struct Case {
    double x, y;
    bool drawn;
  };
  // Column 419 and row 260 are just off the surface; 418 and 259 are on it.
  const double x418 = graph.GraphToData(418, 0).first, x419 = 10.0 * (419 - 80) / 319;
  const Case cases[] = {{x418, 50, true}, {x419, 50, false}, {-9, 50, false},
                        {5, -40, false},  {5, 120, true},    {5, 1e9, false}};
  for (const auto& c : cases) {
    const QImage before = surface.Image();
    const auto box = graph.GraphText(clRed, "12", 1, c.x, c.y, 1, 0);
    EXPECT_EQ(box.has_value(), c.drawn) << c.x << "," << c.y;
    if (!c.drawn) {
      EXPECT_EQ(surface.Image(), before) << c.x << "," << c.y;
    }
  }
}

class FunctionSampler : public LoadDiagramChart {
 protected:
  void SetUp() override {
    LoadDiagramChart::SetUp();
    Axes(10, 100);
    surface.pen.color = clRed;
  }
  // Records every x that GraphFunction asks for. The constant 50 puts the curve on row 136.
  std::vector<double> Sample(int step, double x1, double x2) {
    std::vector<double> xs;
    graph.GraphFunction(
        step,
        [&xs](double x) {
          xs.push_back(x);
          return 50.0;
        },
        x1, x2);
    return xs;
  }
};

TEST_F(FunctionSampler, Intervals) {
  struct Case {
    const char* what;
    double x1, x2;
    int firstColumn, lastColumn;  // -1: nothing drawn
  };
  // The ends are ordered and then cut to the axis range 0 … 10. Equal ends mean the whole range. 2
  // … 8 maps to 143.8 → 144 and 335.2 → 335. An interval that meets the range at a single end
  // point, like 10 … 12 or −3 … 0, draws nothing.
  const Case cases[] = {
      {"equal ends draw the whole range", 3, 3, 80, 399},
      {"inside", 2, 8, 144, 335},
      {"reversed", 8, 2, 144, 335},
      {"wider than the range", -5, 20, 80, 399},
      {"beyond the range", 10, 12, -1, -1},
      {"before the range", -3, 0, -1, -1},
  };
  for (const auto& c : cases) {
    SetUp();
    const QImage before = surface.Image();
    Sample(20, c.x1, c.x2);
    int first = -1, last = -1;
    for (int x = 0; x < 419; ++x) {
      if (Is(surface, x, 136, clRed)) {
        if (first < 0) first = x;
        last = x;
      }
    }
    EXPECT_EQ(first, c.firstColumn) << c.what;
    EXPECT_EQ(last, c.lastColumn) << c.what;
    if (c.firstColumn < 0) {
      EXPECT_EQ(surface.Image(), before) << c.what;
    }
  }
}

TEST_F(FunctionSampler, SampleColumns) {
  const GraphAreaState& g = *graph.CurrentGraph();
  auto column = [&](double x) { return graph.GraphToPixel(x, 0).x(); };

  const auto whole = Sample(20, 4, 4);
  ASSERT_GE(whole.size(), 3u);
  EXPECT_DOUBLE_EQ(whole.front(), 0);
  // The last sample lands on the plot's right column (399 here), and the samples in between fall
  // every 20 columns from 80.
  EXPECT_EQ(column(whole.back()), g.Right());
  for (size_t i = 1; i + 1 < whole.size(); ++i)
    EXPECT_EQ(column(whole[i]), 80 + 20 * int(i));

  const auto inner = Sample(20, 8, 2);
  ASSERT_GE(inner.size(), 3u);
  EXPECT_DOUBLE_EQ(inner.front(), 2);
  EXPECT_DOUBLE_EQ(inner.back(), 8);
  for (size_t i = 1; i + 1 < inner.size(); ++i)
    EXPECT_EQ(column(inner[i]), column(2) + 20 * int(i));
  // The inner samples keep the 20-column step from column(2). Only the last sample is moved to the
  // exact end, 8, so the step before it is shorter.
  EXPECT_LT(column(inner[inner.size() - 2]), column(8));

  // A step below 1 samples every pen width.
  surface.pen.width = 1;
  // With a 1-pixel pen, every column from 80 to 399 gives a sample: 320 in all. With a 2-pixel
  // pen, columns 80, 82 … 398 give 160 samples, and the end adds one more, making 161.
  EXPECT_EQ(Sample(0, 0, 10).size(), 320u);
  surface.pen.width = 2;
  EXPECT_EQ(Sample(-1, 0, 10).size(), 161u);
}

// Where the function is no number the curve has a gap; it draws no stroke to the surface's edge.
TEST_F(FunctionSampler, SamplesThatAreNoNumberLeaveAGap) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  graph.GraphFunction(
      20, [nan](double x) { return x > 4 && x < 6 ? nan : 50.0; }, 0, 10);
  auto redInColumn = [&](int x) {
    int n = 0;
    for (int y = 0; y < 260; ++y)
      n += Is(surface, x, y, clRed) ? 1 : 0;
    return n;
  };
  const int gap = graph.GraphToPixel(5, 0).x();
  EXPECT_EQ(redInColumn(gap), 0);
  EXPECT_GT(redInColumn(graph.GraphToPixel(2, 0).x()), 0);
  EXPECT_GT(redInColumn(graph.GraphToPixel(8, 0).x()), 0);
  // Nothing but the line itself in any column: no vertical stroke.
  for (int x = 80; x < 400; ++x)
    EXPECT_LE(redInColumn(x), 2) << x;
}

// Records what the chart asks of the window.
class FakeHost : public ChartCursorHost {
 public:
  // Each override only appends its name, so whole call sequences and their order can be compared.
  void HideCursor() override { calls.push_back("hide"); }
  void ShowCursor() override { calls.push_back("show"); }
  void ConfineCursor(const QRect& r) override {
    calls.push_back("confine");
    confined = r;
  }
  void ReleaseCursor() override { calls.push_back("release"); }
  void SetBusyCursor(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
  void Beep() override { calls.push_back("beep"); }

  std::vector<std::string> calls;
  QRect confined;
};

class Crosshair : public LoadDiagramChart {
 protected:
  void SetUp() override {
    LoadDiagramChart::SetUp();
    Axes(10, 100);
    // Registered after the axes are declared, so the host sees only calls made by mouse handling
    // and printing.
    graph.SetCursorHost(&host);
  }
  FakeHost host;
};

TEST_F(Crosshair, LeftPressInsideThePlotDrawsItReleaseErasesIt) {
  const QImage before = surface.Image();
  // Left press at (200, 100), inside the plot. The cursor is hidden and then confined to the
  // inclusive plot rectangle 80,53 … 399,220.
  graph.GraphMouseDown(MouseButton::Left, 0, 200, 100);
  EXPECT_TRUE(graph.CrosshairShown());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"hide", "confine"}));
  EXPECT_EQ(host.confined, QRect(QPoint(80, 53), QPoint(399, 220)));
  // Background turns to the foreground colour along both lines, over the whole plot.
  EXPECT_TRUE(Is(surface, 200, 60, kForeground));
  EXPECT_TRUE(Is(surface, 300, 100, kForeground));
  EXPECT_TRUE(Is(surface, 200, 53, kForeground));
  EXPECT_TRUE(Is(surface, 399, 100, kForeground));
  // The axis pixel under the line is flipped the same way.
  EXPECT_EQ(surface.Pixel(200, 220), ToRgb(clBlue) ^ (ToRgb(kForeground) ^ ToRgb(kBackground)));
  EXPECT_TRUE(Is(surface, 200, 40, kBackground));
  EXPECT_TRUE(Is(surface, 410, 100, kBackground));

  // Releasing at a different point still restores the exact picture from before the press, then
  // shows the cursor and releases the confinement.
  graph.GraphMouseUp(MouseButton::Left, 0, 250, 150);
  EXPECT_FALSE(graph.CrosshairShown());
  EXPECT_EQ(surface.Image(), before);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"hide", "confine", "show", "release"}));
}

TEST_F(Crosshair, PressesThatDrawNothing) {
  struct Case {
    const char* what;
    MouseButton button;
    unsigned shift;
    QPoint at;
  };
  // A press draws nothing and makes no host calls when Ctrl is held or the right button is used.
  // The same holds on the plot's edge column, in a margin, or above every area.
  const Case cases[] = {
      {"ctrl held", MouseButton::Left, kCtrl, {200, 100}},
      {"right button", MouseButton::Right, 0, {200, 100}},
      {"plot edge", MouseButton::Left, 0, {80, 100}},
      {"margin", MouseButton::Left, 0, {40, 100}},
      {"outside every area", MouseButton::Left, 0, {200, 5}},
  };
  for (const auto& c : cases) {
    SetUp();
    const QImage before = surface.Image();
    graph.GraphMouseDown(c.button, c.shift, c.at.x(), c.at.y());
    graph.GraphMouseUp(c.button, c.shift, c.at.x(), c.at.y());
    EXPECT_EQ(surface.Image(), before) << c.what;
    EXPECT_TRUE(host.calls.empty()) << c.what;
    host.calls.clear();
  }
}

TEST_F(Crosshair, ReadOutFailsOutsideEveryGraph) {
  // A press outside every area leaves no current graph, so the read-out throws out_of_range.
  graph.GraphMouseDown(MouseButton::Left, 0, 200, 5);
  graph.GraphMouseUp(MouseButton::Left, 0, 200, 5);
  EXPECT_EQ(graph.CurrentGraph(), nullptr);
  EXPECT_THROW(graph.GraphToData(200, 5), std::out_of_range);

  // A press in the margin still picks the area: the read-out works there.
  graph.GraphMouseDown(MouseButton::Right, 0, 40, 100);
  EXPECT_NO_THROW(graph.GraphToData(40, 100));
  const auto [x, y] = graph.GraphToData(80, 220);
  EXPECT_DOUBLE_EQ(x, 0);
  EXPECT_DOUBLE_EQ(y, 0);
}

TEST(XyGraph, NoGraphBeforeTheFirstArea) {
  XyGraph graph;
  // Conversions need a current area; GraphBegin alone does not provide one.
  EXPECT_THROW(graph.GraphToData(1, 1), std::out_of_range);
  ChartSurface surface(50, 50);
  graph.GraphBegin(surface, kBackground, kForeground, 1);
  EXPECT_THROW(graph.GraphToPixel(1, 1), std::out_of_range);
}

TEST_F(Crosshair, RepaintWhileHeldIsNotErasedTwice) {
  graph.GraphMouseDown(MouseButton::Left, 0, 200, 100);
  // SetUp repaints the chart while the button is still down.
  SetUp();  // the window repaints the diagram while the button is held
  const QImage redrawn = surface.Image();
  // The release must not XOR the old crosshair onto the repainted picture.
  graph.GraphMouseUp(MouseButton::Left, 0, 200, 100);
  EXPECT_EQ(surface.Image(), redrawn);
}

class FakePrinter : public ChartPrinter {
 public:
  void SetOrientation(PageOrientation o) override { orientation = o; }
  QSize PageSize() const override {
    // The page size swaps with the orientation.
    return orientation == PageOrientation::Portrait ? QSize(2480, 3508) : QSize(3508, 2480);
  }
  void BeginDoc() override { log.push_back("begin"); }
  void FillRect(const QRect& r, const QColor& c) override {
    // Throws once failAt rectangles have been recorded; for example, failAt = 3 fails on the
    // fourth FillRect.
    if (failAt >= 0 && static_cast<int>(rects.size()) == failAt) throw std::runtime_error("jam");
    rects.push_back(r);
    colours.push_back(c);
  }
  void EndDoc() override { log.push_back("end"); }
  void Abort() override { log.push_back("abort"); }

  PageOrientation orientation = PageOrientation::Portrait;
  std::vector<std::string> log;
  std::vector<QRect> rects;
  std::vector<QColor> colours;
  int failAt = -1;
};

TEST_F(Crosshair, PrintsTheSurfaceScaledAndCentred) {
  FakePrinter printer;
  graph.GraphPrint(printer);
  // Landscape is chosen for the 419 × 260 surface.
  EXPECT_EQ(printer.orientation, PageOrientation::Landscape);
  EXPECT_EQ(printer.log, (std::vector<std::string>{"begin", "end"}));
  // k = floor(min(0.9 * 3508 / 419, 0.9 * 2480 / 260)) = 7
  const int k = 7;
  // Centring gives the origin (575 / 2, 660 / 2), which is (287, 330) in integer division.
  const QPoint origin((3508 - k * 419) / 2, (2480 - k * 260) / 2);
  ASSERT_FALSE(printer.rects.empty());
  EXPECT_EQ(printer.rects.front(), QRect(origin, QSize(419 * k, k)));  // the top frame row
  EXPECT_EQ(printer.colours.front(), ToQColor(kForeground));
  // One FillRect per run that PrintRuns finds, for the same image and layout.
  EXPECT_EQ(printer.rects.size(),
            PrintRuns(surface.Image(), ComputePrintLayout({419, 260}, {3508, 2480})).size());
  // The busy cursor is shown only around the print and reset afterwards.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"busy", "idle"}));
}

TEST(XyGraph, PrintFailures) {
  struct Case {
    const char* what;
    int width;
    int failAt;
    std::vector<std::string> printerLog;
    std::vector<std::string> hostCalls;
  };
  // A surface 4000 pixels wide does not fit the page even at a scale of 1; the print only beeps
  // and never starts. A printer that throws is aborted, and the cursor still goes back to idle
  // after the beep.
  const Case cases[] = {
      {"too large for the page", 4000, -1, {}, {"beep"}},
      {"printer fails", 100, 3, {"begin", "abort"}, {"busy", "beep", "idle"}},
  };
  for (const auto& c : cases) {
    ChartSurface surface(c.width, 100);
    XyGraph graph;
    FakeHost host;
    graph.SetCursorHost(&host);
    graph.GraphBegin(surface, kBackground, kForeground, 1);
    FakePrinter printer;
    printer.failAt = c.failAt;
    graph.GraphPrint(printer);
    EXPECT_EQ(printer.log, c.printerLog) << c.what;
    EXPECT_EQ(host.calls, c.hostCalls) << c.what;
  }
  // A graph without GraphBegin has no surface to print; it only beeps and leaves the printer
  // untouched.
  XyGraph never;
  FakeHost host;
  never.SetCursorHost(&host);
  FakePrinter printer;
  never.GraphPrint(printer);
  EXPECT_EQ(host.calls, std::vector<std::string>{"beep"});
  EXPECT_TRUE(printer.log.empty());
}

}  // namespace
}  // namespace kolvane::chart
