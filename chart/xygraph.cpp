/*
 * Draws XY graphs on a ChartSurface. GraphBegin clears the surface, frames it and sets the pen,
 * brush and font whose "0" size (w0, h0) scales every tick and label. GraphArea then appends a
 * plot rectangle and makes it current. GraphXAxis and GraphYAxis fix each axis's range and ticks
 * through ChooseTicks and draw them, and the plotting calls map data to pixels of the current
 * area, throwing when there is no surface or no current area. Markers are only queued; GraphFlush
 * paints them, and each axis declaration calls it first. A left press inside a plot shows an
 * exclusive-or crosshair until release, and GraphPrint copies the surface image to a printer at an
 * integer enlargement.
 */
#include "chart/xygraph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace kolvane::chart {

namespace {

// Upper bound on ticks walked along one axis; far more than any axis has pixels.
constexpr int kMaxTicks = 100000;

// Tuning constants of the axes; lengths in character units of the font ("0" width w0, height h0).
constexpr double kLabelDistXFloat = 5;
// Exponent labels get wider slots than plain ones, 8 digit widths against 5.
constexpr double kLabelDistXExp = 8;
// Major ticks are about one "0" width long and minor ticks 0.6 of that; Y labels need two text
// heights each.
constexpr double kMajorTicSizeX = 1;
constexpr double kMinorTicSizeX = 0.6;
constexpr double kLabelDistY = 2;
constexpr double kMajorTicSizeY = 1;
constexpr double kMinorTicSizeY = 0.6;

int PercentOf(int extent, double percent) {
  // Rounded half to even: 50 % of 301 is 150.5, which gives 150.
  return ClampToPixel(extent * percent / 100);
}

int XPixel(const GraphAreaState& g, double x) {
  // x.lo maps to left and x.hi to left + width.
  return ClampToPixel(g.left + g.width * (x - g.x.lo) / (g.x.hi - g.x.lo));
}

int YPixel(const GraphAreaState& g, double y) {
  // Screen y grows downward, so y.lo lands on bottom and y.hi on bottom - height.
  return ClampToPixel(g.bottom - g.height * (y - g.y.lo) / (g.y.hi - g.y.lo));
}

double XData(const GraphAreaState& g, double px) {
  // The inverse of XPixel, left unrounded so fractional pixels give exact data values.
  return g.x.lo + (px - g.left) / g.width * (g.x.hi - g.x.lo);
}

}  // namespace

GraphAreaState* XyGraph::Current() {
  // Goes through the const lookup so the index check lives in one place.
  return const_cast<GraphAreaState*>(std::as_const(*this).CurrentGraph());
}

const GraphAreaState* XyGraph::CurrentGraph() const {
  // current_ is -1 after GraphBegin and after a press that missed every area.
  return current_ >= 0 && current_ < GraphCount() ? &graphs_[current_] : nullptr;
}

const GraphAreaState& XyGraph::RequireCurrent() const {
  const GraphAreaState* g = CurrentGraph();
  // Needs both a surface and a current area, so plotting before GraphBegin and GraphArea throws
  // instead of drawing nowhere.
  if (g == nullptr || surface_ == nullptr) throw std::out_of_range("No current graph");
  return *g;
}

void XyGraph::GraphBegin(ChartSurface& surface, TColor background, TColor foreground,
                         double fontScale) {
  surface_ = &surface;
  background_ = background;
  foreground_ = foreground;
  // A repaint wipes any crosshair; the cursor stays hidden until the button is released.
  if (crosshair_) crosshair_->drawn = false;

  // The whole surface is cleared, then a one-pixel frame is drawn on its outermost rows and
  // columns.
  surface.FillRect(QRect(0, 0, surface.Width(), surface.Height()), background);
  const int w = surface.Width(), h = surface.Height();
  surface.HLine(0, w - 1, 0, foreground);
  surface.HLine(0, w - 1, h - 1, foreground);
  surface.VLine(0, 0, h - 1, foreground);
  surface.VLine(w - 1, 0, h - 1, foreground);

  surface.pen = ChartPen{foreground, PenStyle::Solid, 1};
  surface.brush = ChartBrush{background, BrushStyle::Solid};
  // A scale of 0 counts as 1; the font size is 8 times the scale, rounded.
  if (fontScale == 0) fontScale = 1;
  surface.font.name = "Arial";
  surface.font.size = ClampToPixel(8 * fontScale);
  surface.font.bold = false;
  surface.font.color = foreground;
  // Measured after the font is set, since every tick length, label slot and title offset is in
  // these units.
  w0 = surface.TextWidth("0");
  h0 = surface.TextHeight("0");

  // Areas from the previous paint are dropped, and markers still queued are discarded without
  // being painted.
  graphs_.clear();
  current_ = -1;
  markers_.clear();
}

void XyGraph::GraphArea(double xFromPercent, double xToPercent, double yFromPercent,
                        double yToPercent, int marginLeft, int marginRight, int marginTop,
                        int marginBottom, bool /*direct: drawing is never clipped*/) {
  if (surface_ == nullptr) return;
  // Past kMaxGraphs no area is added, and the current one is made invalid, so the axis and title
  // calls meant for it draw nothing.
  if (GraphCount() >= kMaxGraphs) {
    if (GraphAreaState* g = Current()) g->valid = false;
    return;
  }
  // Percentages are clamped to 0..100 and put in order, so reversed arguments give the same area.
  auto ordered = [](double& a, double& b) {
    a = std::clamp(a, 0.0, 100.0);
    b = std::clamp(b, 0.0, 100.0);
    if (a > b) std::swap(a, b);
  };
  ordered(xFromPercent, xToPercent);
  ordered(yFromPercent, yToPercent);
  GraphAreaState g;
  g.areaLeft = PercentOf(surface_->Width(), xFromPercent);
  g.areaRight = PercentOf(surface_->Width(), xToPercent);
  g.areaTop = PercentOf(surface_->Height(), yFromPercent);
  g.areaBottom = PercentOf(surface_->Height(), yToPercent);
  // The plot rectangle sits inside the area by the margins. Example: 10 % to 90 % of 400 pixels
  // gives area 40..360; margins of 50 and 10 then give left 90 and width 260.
  g.left = g.areaLeft + marginLeft;
  g.width = g.areaRight - marginRight - g.left;
  g.bottom = g.areaBottom - marginBottom;
  g.height = g.bottom - (g.areaTop + marginTop);
  // An area with no room is still appended, so a mouse press can select it, but it is marked
  // invalid.
  g.valid = g.width >= 1 && g.height >= 1;
  graphs_.push_back(g);
  current_ = GraphCount() - 1;
}

void XyGraph::GraphXAxis(TColor colour, const std::string& title, int /*position*/, double min,
                         double max, double step, double /*spanHint*/, bool grid,
                         bool /*logarithmic*/, bool plainLabels, int rangeMode) {
  DeclareAxis(true, colour, title, min, max, step, grid, plainLabels, rangeMode);
}

void XyGraph::GraphYAxis(TColor colour, const std::string& title, int /*position*/, double min,
                         double max, double step, double /*spanHint*/, bool grid,
                         bool /*logarithmic*/, bool plainLabels, int rangeMode) {
  DeclareAxis(false, colour, title, min, max, step, grid, plainLabels, rangeMode);
}

void XyGraph::DeclareAxis(bool isX, TColor colour, const std::string& title, double min, double max,
                          double step, bool grid, bool plainLabels, int rangeMode) {
  // Queued markers are painted before this axis, so its lines and labels are drawn over them.
  GraphFlush();
  GraphAreaState* g = Current();
  // A zero-length range, or an invalid area, leaves the axis undeclared.
  if (g == nullptr || !g->valid || min == max || surface_ == nullptr) return;
  ChartSurface& s = *surface_;

  // A colour equal to the background still sets the range and ticks but draws nothing;
  // clAxisBackground draws in the background colour instead.
  const bool visible = colour != background_;
  const TColor drawColour = colour == clAxisBackground ? background_ : colour;
  s.pen.color = drawColour;
  s.font.color = drawColour;
  s.brush.style = BrushStyle::Clear;

  const AxisTitle parts = SplitAxisTitle(title);
  int slot, len;
  if (isX) {
    // X labels sit side by side, so a slot is the suffix plus some digit widths; Y labels stack,
    // so a slot is two text heights.
    slot = s.TextWidth(parts.suffix) +
           ClampToPixel(w0 * (plainLabels ? kLabelDistXFloat : kLabelDistXExp));
    len = g->width;
  } else {
    slot = ClampToPixel(kLabelDistY * h0);
    len = g->height;
  }
  const TickChoice t = ChooseTicks(min, max, step, rangeMode, slot, len);
  ChartAxis& axis = isX ? g->x : g->y;
  // Range and ticks are stored even for a hidden axis, because XPixel and YPixel map through them.
  axis.declared = true;
  axis.lo = t.lo;
  axis.hi = t.hi;
  axis.major = t.major;
  axis.minor = t.minor;
  axis.decimals = t.decimals;
  if (!visible) return;
  if (isX) {
    DrawXAxis(*g, drawColour, parts, grid, plainLabels);
  } else {
    DrawYAxis(*g, drawColour, parts, grid, plainLabels);
  }
}

void XyGraph::GridColumn(const GraphAreaState& g, int px, bool major, TColor colour) {
  // The column on the axis itself is left alone.
  if (px == g.left) return;
  for (int k = 0; k <= g.height; ++k) {
    // Major grid lines run 4 pixels on and 4 off (k = 0..3 drawn, 4..7 skipped); minor lines get
    // one pixel in every 8.
    if (major ? (k & 4) == 0 : k % 8 == 0) surface_->SetPixel(px, g.bottom - k, colour);
  }
}

void XyGraph::GridRow(const GraphAreaState& g, int py, bool major, TColor colour) {
  if (py == g.bottom) return;
  for (int k = 0; k <= g.width; ++k) {
    if (major ? (k & 4) == 0 : k % 8 == 0) surface_->SetPixel(g.left + k, py, colour);
  }
}

std::optional<QRect> XyGraph::AnchoredText(int anchorX, int anchorY, int x, int y,
                                           const std::string& text) {
  // Returns nothing, and draws nothing, when the anchor point is off the surface.
  if (!surface_->Contains(anchorX, anchorY)) return std::nullopt;
  return surface_->TextOut(x, y, text);
}

void XyGraph::DrawXAxis(GraphAreaState& g, TColor colour, const AxisTitle& title, bool grid,
                        bool plain) {
  ChartSurface& s = *surface_;
  const int axisY = g.bottom;
  // The extra 0.5 rounds the tick length up: with w0 = 6, major ticks are 7 pixels and minor ticks
  // 4.
  const int majorLen = ClampToPixel(kMajorTicSizeX * w0 + 0.5);
  const int minorLen = ClampToPixel(kMinorTicSizeX * majorLen);
  s.HLine(g.left, g.Right(), axisY, colour);

  const ChartAxis& a = g.x;
  // Ticks between majors: major 20 with minor 5 gives 3.
  const int minors = a.minor > 0 ? ClampToPixel(a.major / a.minor) - 1 : 0;
  // Starts one major below lo so the minor ticks before the first visible major are drawn too.
  // kMaxTicks bounds the walk when k * major stops changing.
  double k = std::trunc(a.lo / a.major - 1);
  for (int i = 0; i < kMaxTicks; ++i, ++k) {
    const double v = k * a.major;
    const int px = XPixel(g, v);
    if (px > g.Right()) break;
    if (px >= g.left) {
      s.VLine(px, axisY, axisY + majorLen - 1, colour);
      const std::string label = FormatTickLabel(v, a.decimals, plain, title.suffix);
      // The label is centred under its tick.
      AnchoredText(px, axisY + majorLen, px - s.TextWidth(label) / 2, axisY + majorLen, label);
      if (grid) GridColumn(g, px, true, colour);
    }
    // Minor ticks follow their major even when that major lies left of the axis.
    for (int j = 1; j <= minors; ++j) {
      const int mx = XPixel(g, v + j * a.minor);
      if (mx < g.left || mx > g.Right()) continue;
      s.VLine(mx, axisY, axisY + minorLen - 1, colour);
      if (grid) GridColumn(g, mx, false, colour);
    }
  }
  const int cx = g.left + g.width / 2;
  // The title goes one text height below the tick labels, centred on the plot.
  const int top = axisY + majorLen + h0;
  AnchoredText(cx, top, cx - s.TextWidth(title.title) / 2, top, title.title);
}

void XyGraph::DrawYAxis(GraphAreaState& g, TColor colour, const AxisTitle& title, bool grid,
                        bool plain) {
  ChartSurface& s = *surface_;
  const int axisX = g.left;
  const int majorLen = ClampToPixel(kMajorTicSizeY * w0 + 0.5);
  const int minorLen = ClampToPixel(kMinorTicSizeY * majorLen);
  s.VLine(axisX, g.Top(), g.bottom, colour);

  const ChartAxis& a = g.y;
  const int minors = a.minor > 0 ? ClampToPixel(a.major / a.minor) - 1 : 0;
  int widest = 0;
  double k = std::trunc(a.lo / a.major - 1);
  for (int i = 0; i < kMaxTicks; ++i, ++k) {
    const double v = k * a.major;
    const int py = YPixel(g, v);
    // Pixels fall as values rise, so the walk ends once a tick is above the plot.
    if (py < g.Top()) break;
    if (py <= g.bottom) {
      s.HLine(axisX - majorLen + 1, axisX, py, colour);
      const std::string label = FormatTickLabel(v, a.decimals, plain, title.suffix);
      const int width = s.TextWidth(label);
      // A label's right edge is two pixels short of its tick, and the label is centred vertically
      // on the tick.
      const int right = axisX - majorLen - 2;
      // Only labels that were drawn count toward the title offset.
      if (AnchoredText(right, py, right - width, py - h0 / 2, label))
        widest = std::max(widest, width);
      // The zero line gets a major grid row even without a grid.
      if (grid || v == 0) GridRow(g, py, true, colour);
    }
    for (int j = 1; j <= minors; ++j) {
      const int my = YPixel(g, v + j * a.minor);
      if (my < g.Top() || my > g.bottom) continue;
      s.HLine(axisX - minorLen + 1, axisX, my, colour);
      if (grid) GridRow(g, my, false, colour);
    }
  }
  if (title.title.empty()) return;
  // Clear of the widest label, which ends two pixels short of its tick.
  const int right = axisX - widest - majorLen - 3;
  const int mid = g.bottom - g.height / 2;
  if (!s.Contains(right, mid)) return;
  const int length = s.TextWidth(title.title);
  // Placed one text height left of right, with its length centred on mid.
  s.TextOutUp(right - s.TextHeight(title.title), mid - length / 2, title.title);
}

void XyGraph::GraphTitle(TColor colour, const std::string& text) {
  GraphAreaState* g = Current();
  if (g == nullptr || !g->valid || text.empty() || surface_ == nullptr) return;
  ChartSurface& s = *surface_;
  // The title font is 1.2 times the size and bold; the saved font is restored afterwards so axis
  // labels keep theirs.
  const ChartFont saved = s.font;
  s.font.size = ClampToPixel(1.2 * s.font.size);
  s.font.bold = true;
  s.font.color = colour;
  const int cx = g->left + g->width / 2;
  // Four pixels below the area's top, centred on the plot.
  const int top = g->areaTop + 4;
  AnchoredText(cx, top, cx - s.TextWidth(text) / 2, top, text);
  s.font = saved;
}

QPoint XyGraph::GraphToPixel(double x, double y) const {
  const GraphAreaState& g = RequireCurrent();
  return QPoint(XPixel(g, x), YPixel(g, y));
}

std::pair<double, double> XyGraph::GraphToData(int px, int py) const {
  const GraphAreaState& g = RequireCurrent();
  const double cx = std::clamp(px, 0, surface_->Width());
  const double cy = std::clamp(py, 0, surface_->Height());
  const double x = XData(g, cx);
  // Pixels outside the surface are clamped first; y is the inverse of YPixel.
  const double y = g.y.lo + (g.bottom - cy) / g.height * (g.y.hi - g.y.lo);
  // y is rounded through float, so it has only single precision.
  return {x, static_cast<double>(static_cast<float>(y))};
}

void XyGraph::GraphMoveTo(double x, double y) {
  const QPoint p = GraphToPixel(x, y);
  surface_->MoveTo(p.x(), p.y());
}

void XyGraph::GraphLineTo(double x, double y) {
  const QPoint p = GraphToPixel(x, y);
  // A segment of zero length is skipped when the pen already stands there.
  if (p == surface_->PenPos()) return;
  surface_->LineTo(p.x(), p.y());
}

void XyGraph::QueueMarker(QPoint p, int kind, int size, int fill) {
  // Markers off the surface are dropped. The pen width and colour are captured now, so later pen
  // changes do not affect a queued marker.
  if (!surface_->Contains(p.x(), p.y())) return;
  // Size 0 takes the current font size.
  if (size == 0) size = surface_->font.size;
  markers_.push_back({p.x(), p.y(), kind, size, fill, surface_->pen.width, surface_->pen.color});
}

void XyGraph::GraphMarker(int kind, int size, int fill, double x, double y) {
  // Size is checked before the point is mapped, so a bad size throws even without a current area.
  if (size < 0 || size > 255) throw std::out_of_range("Marker size out of range");
  QueueMarker(GraphToPixel(x, y), kind, size, fill);
}

void XyGraph::GraphMarkerHere(int kind, int size, int fill) {
  if (size < 0 || size > 255) throw std::out_of_range("Marker size out of range");
  // Called only for its check; the marker goes at the current pen position.
  RequireCurrent();
  QueueMarker(surface_->PenPos(), kind, size, fill);
}

std::optional<QRect> XyGraph::GraphText(TColor colour, const std::string& text, int hAlign,
                                        double x, double y, int vAlign, int /*flags*/) {
  const QPoint p = GraphToPixel(x, y);
  ChartSurface& s = *surface_;
  // The font colour set below stays in force for later text.
  if (!s.Contains(p.x(), p.y())) return std::nullopt;
  s.font.color = colour;
  const int width = s.TextWidth(text);
  // hAlign below 0 ends the text 3 pixels left of the point, 0 centres it, and above 0 starts it 3
  // pixels right; vAlign places the bottom, the middle or the top on the point in the same way.
  const int left = hAlign < 0 ? p.x() - 3 - width : hAlign == 0 ? p.x() - width / 2 : p.x() + 3;
  const int top = vAlign < 0 ? p.y() - s.TextHeight(text) : vAlign == 0 ? p.y() - h0 / 2 : p.y();
  return s.TextOut(left, top, text);
}

void XyGraph::GraphFunction(int pixelStep, FunctionRef<double(double)> f, double x1, double x2) {
  const GraphAreaState& g = RequireCurrent();
  const double xlo = std::min(g.x.lo, g.x.hi), xhi = std::max(g.x.lo, g.x.hi);
  double a = std::min(x1, x2), b = std::max(x1, x2);
  // An empty interval means the whole shown range.
  if (a == b) {
    a = xlo;
    b = xhi;
  }
  // An interval entirely outside the shown range draws nothing.
  if (a >= xhi || b <= xlo) return;
  // A step below 1 falls back to the pen width, and to at least one pixel.
  if (pixelStep < 1) pixelStep = std::max(surface_->pen.width, 1);

  const int right = g.Right();
  // Sampling stops at b's column when b is in range, and otherwise at the plot's right edge.
  const bool endInside = b <= xhi;
  const int endColumn = endInside ? XPixel(g, b) : right;
  int column = a > xlo ? XPixel(g, a) : g.left;
  // A sample that is no number lifts the pen: the curve has a gap there, not a stroke to the
  // edge of the surface.
  bool penDown = false;
  auto plot = [&](double x) {
    const double y = f(x);
    if (!std::isfinite(y)) {
      penDown = false;
    } else if (penDown) {
      GraphLineTo(x, y);
    } else {
      GraphMoveTo(x, y);
      penDown = true;
    }
  };
  // Sample at a (or at the left edge), then every pixelStep columns, and finally exactly at b when
  // b is in range. Example: left 90, right 350 and step 2 give columns 90, 92, ..., 350.
  plot(a > xlo ? a : XData(g, g.left));
  while (column < right) {
    column = std::min(column + pixelStep, right);
    if (endInside && column >= endColumn) {
      plot(b);
      break;
    }
    plot(XData(g, column));
  }
}

void XyGraph::PaintMarker(const PendingMarker& m) {
  ChartSurface& s = *surface_;
  const int x = m.x, y = m.y;
  // Kind 0, or a size of 1 or less, paints a single pixel.
  if (m.kind == 0 || m.size <= 1) {
    s.SetPixel(x, y, m.colour);
    return;
  }
  const int c = m.size / 2;
  // Triangle tips reach 1.5 half-sizes out: size 9 gives c = 4 and e = 6.
  const int e = c + c / 2;
  const ChartPen savedPen = s.pen;
  const ChartBrush savedBrush = s.brush;
  // Pen, brush and pen position are restored afterwards, so a line being drawn continues from
  // where it was.
  const QPoint savedPos = s.PenPos();
  s.pen = ChartPen{m.colour, PenStyle::Solid, m.penWidth};
  // Fill 1 is the background colour, 2 the marker colour, 3 markerColour2; any other value draws
  // an outline only.
  switch (m.fill) {
    case 1:
      s.brush = ChartBrush{background_, BrushStyle::Solid};
      break;
    case 2:
      s.brush = ChartBrush{m.colour, BrushStyle::Solid};
      break;
    case 3:
      s.brush = ChartBrush{markerColour2, BrushStyle::Solid};
      break;
    default:
      s.brush = ChartBrush{m.colour, BrushStyle::Clear};
      break;
  }
  auto polygon = [&s](std::array<QPoint, 3> pts) { s.Polygon(pts); };
  auto segment = [&s](int xa, int ya, int xb, int yb) {
    s.MoveTo(xa, ya);
    s.LineTo(xb, yb);
  };
  // Kind 1 is a circle, 2 a square, 3 to 6 triangles pointing up, down, right and left, 7 a plus
  // and 8 a cross; other kinds paint one pixel.
  switch (m.kind) {
    case 1:
      s.Ellipse(x - c, y - c, x + c + 1, y + c + 1);
      break;
    case 2: {
      const std::array<QPoint, 4> square{QPoint(x - c, y - c), QPoint(x + c, y - c),
                                         QPoint(x + c, y + c), QPoint(x - c, y + c)};
      s.Polygon(square);
      break;
    }
    case 3:
      polygon({QPoint(x - c, y + c), QPoint(x + c, y + c), QPoint(x, y - e)});
      break;
    case 4:
      polygon({QPoint(x - c, y - c), QPoint(x + c, y - c), QPoint(x, y + e)});
      break;
    case 5:
      polygon({QPoint(x - c, y + c), QPoint(x - c, y - c), QPoint(x + e, y)});
      break;
    case 6:
      polygon({QPoint(x + c, y + c), QPoint(x + c, y - c), QPoint(x - e, y)});
      break;
    case 7:
      segment(x - c, y, x + c, y);
      segment(x, y - c, x, y + c);
      break;
    case 8:
      segment(x - c, y - c, x + c, y + c);
      segment(x - c, y + c, x + c, y - c);
      break;
    default:
      s.SetPixel(x, y, m.colour);
      break;
  }
  s.pen = savedPen;
  s.brush = savedBrush;
  s.MoveTo(savedPos.x(), savedPos.y());
}

void XyGraph::GraphFlush() {
  if (surface_ != nullptr) {
    for (const PendingMarker& m : markers_)
      PaintMarker(m);
  }
  // Without a surface the queue is emptied unpainted.
  markers_.clear();
}

void XyGraph::XorCrosshair() {
  // A second call restores the pixels, so the same call both draws and erases. The index check
  // covers areas dropped by GraphBegin.
  if (!crosshair_ || surface_ == nullptr || crosshair_->graph >= GraphCount()) return;
  const GraphAreaState& g = graphs_[crosshair_->graph];
  // Exclusive-or with this mask turns background pixels into foreground ones.
  const QRgb mask = ToRgb(foreground_) ^ ToRgb(background_);
  for (int y = g.Top(); y <= g.bottom; ++y)
    surface_->XorPixel(crosshair_->x, y, mask);
  for (int x = g.left; x <= g.Right(); ++x)
    surface_->XorPixel(x, crosshair_->y, mask);
}

void XyGraph::GraphMouseDown(MouseButton button, unsigned shift, int px, int py) {
  if (surface_ == nullptr) return;
  // Any press reselects the current area: the first whose outer rectangle holds the point, or
  // none.
  current_ = -1;
  for (int i = 0; i < GraphCount(); ++i) {
    const GraphAreaState& g = graphs_[i];
    if (px >= g.areaLeft && px <= g.areaRight && py >= g.areaTop && py <= g.areaBottom) {
      current_ = i;
      break;
    }
  }
  // A crosshair starts only on a plain left press inside an area, and only when none is shown.
  if (button != MouseButton::Left || (shift & kCtrl) != 0 || current_ < 0 || crosshair_) return;
  const GraphAreaState& g = graphs_[current_];
  // The point must lie strictly inside the plot, off the axis lines.
  if (!(px > g.left && px < g.Right() && py > g.Top() && py < g.bottom)) return;
  crosshair_ = Crosshair{current_, px, py, true};
  if (host_ != nullptr) {
    host_->HideCursor();
    // The cursor is hidden and kept within the plot while the crosshair shows.
    host_->ConfineCursor(QRect(QPoint(g.left, g.Top()), QPoint(g.Right(), g.bottom)));
  }
  XorCrosshair();
}

void XyGraph::GraphMouseUp(MouseButton button, unsigned /*shift*/, int /*px*/, int /*py*/) {
  if (button != MouseButton::Left || !crosshair_) return;
  // Only erased if still drawn: after a repaint, a second exclusive-or would draw it back.
  if (crosshair_->drawn) XorCrosshair();
  crosshair_.reset();
  if (host_ != nullptr) {
    host_->ShowCursor();
    host_->ReleaseCursor();
  }
}

void XyGraph::GraphPrint(ChartPrinter& printer) {
  if (surface_ == nullptr) {
    if (host_ != nullptr) host_->Beep();
    return;
  }
  const QImage picture = surface_->Image().convertToFormat(QImage::Format_RGB32);
  printer.SetOrientation(PrintOrientation(picture.size()));
  const PrintLayout layout = ComputePrintLayout(picture.size(), printer.PageSize());
  // A picture too large for 90 % of the page, or an empty one, beeps and prints nothing.
  if (layout.k == 0) {
    if (host_ != nullptr) host_->Beep();
    return;
  }
  if (host_ != nullptr) host_->SetBusyCursor(true);
  // Any exception while printing aborts the job and beeps, and errors from Abort itself are
  // swallowed. Nothing is rethrown, so the busy cursor is always cleared below.
  try {
    printer.BeginDoc();
    for (const PrintRun& run : PrintRuns(picture, layout)) {
      printer.FillRect(run.rect, QColor::fromRgb(run.colour));
    }
    printer.EndDoc();
  } catch (...) {
    try {
      printer.Abort();
    } catch (...) {
      // The job is abandoned either way.
    }
    if (host_ != nullptr) host_->Beep();
  }
  if (host_ != nullptr) host_->SetBusyCursor(false);
}

}  // namespace kolvane::chart
