#pragma once
// Immediate-mode XY chart on a ChartSurface: open a chart, declare graph areas and their axes,
// then draw in data coordinates. Nothing is retained for redrawing; every repaint draws again.
#include <QPoint>
#include <QRect>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/ChartHosts.h"
#include "chart/ChartSurface.h"
#include "chart/xycommon.h"
#include "core/FunctionRef.h"

namespace kolvane::chart {

enum class MouseButton { Left, Right, Middle };

// Modifier keys held during a mouse event.
enum ShiftFlags : unsigned { kShift = 1, kAlt = 2, kCtrl = 4 };

struct ChartAxis {
  bool declared = false;
  double lo = 0;  // shown range, data units
  double hi = 1;
  double major = 1;
  double minor = 0.2;
  int decimals = 0;
};

struct GraphAreaState {
  // Area, inclusive, in surface pixels.
  int areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
  // Plot: columns left … left + width, rows bottom - height … bottom.
  int left = 0, width = 0, bottom = 0, height = 0;
  bool valid = false;
  ChartAxis x, y;

  int Top() const { return bottom - height; }
  int Right() const { return left + width; }
};

struct PendingMarker {
  int x, y, kind, size, fill, penWidth;
  TColor colour;
};

inline constexpr int kMaxGraphs = 8;

class XyGraph {
 public:
  void GraphBegin(ChartSurface& surface, TColor background, TColor foreground, double fontScale);
  void GraphArea(double xFromPercent, double xToPercent, double yFromPercent, double yToPercent,
                 int marginLeft, int marginRight, int marginTop, int marginBottom, bool direct);
  void GraphXAxis(TColor colour, const std::string& title, int position, double min, double max,
                  double step, double spanHint, bool grid, bool logarithmic, bool plainLabels,
                  int rangeMode);
  void GraphYAxis(TColor colour, const std::string& title, int position, double min, double max,
                  double step, double spanHint, bool grid, bool logarithmic, bool plainLabels,
                  int rangeMode);
  void GraphTitle(TColor colour, const std::string& text);

  void GraphMoveTo(double x, double y);
  void GraphLineTo(double x, double y);
  // Throws std::out_of_range for a size above 255.
  void GraphMarker(int kind, int size, int fill, double x, double y);
  void GraphMarkerHere(int kind, int size, int fill);
  // Returns the text's box, or nothing when the anchor is off the surface.
  std::optional<QRect> GraphText(TColor colour, const std::string& text, int hAlign, double x,
                                 double y, int vAlign, int flags);
  // Samples f every pixelStep columns from x1 to x2 and joins the samples; a sample that is not
  // finite leaves a gap.
  void GraphFunction(int pixelStep, FunctionRef<double(double)> f, double x1, double x2);
  void GraphFlush();

  // Both throw std::out_of_range when there is no current graph.
  QPoint GraphToPixel(double x, double y) const;
  std::pair<double, double> GraphToData(int px, int py) const;

  void GraphMouseDown(MouseButton button, unsigned shift, int px, int py);
  void GraphMouseUp(MouseButton button, unsigned shift, int px, int py);
  void GraphPrint(ChartPrinter& printer);

  // Character metrics used by the axes and text centring; callers may override them.
  int w0 = 0;
  int h0 = 0;
  // Fill colour of markers with fill mode 3.
  TColor markerColour2 = clWhite;

  void SetCursorHost(ChartCursorHost* host) { host_ = host; }
  int GraphCount() const { return static_cast<int>(graphs_.size()); }
  // Nullptr when there is none (no area yet, or the last press hit no area).
  const GraphAreaState* CurrentGraph() const;
  const std::vector<PendingMarker>& PendingMarkers() const { return markers_; }
  bool CrosshairShown() const { return crosshair_.has_value(); }

 private:
  GraphAreaState* Current();
  const GraphAreaState& RequireCurrent() const;
  // Queues a marker at pixel p unless p is off the surface.
  void QueueMarker(QPoint p, int kind, int size, int fill);
  void DeclareAxis(bool isX, TColor colour, const std::string& title, double min, double max,
                   double step, bool grid, bool plainLabels, int rangeMode);
  void DrawXAxis(GraphAreaState& g, TColor colour, const AxisTitle& title, bool grid, bool plain);
  void DrawYAxis(GraphAreaState& g, TColor colour, const AxisTitle& title, bool grid, bool plain);
  void GridColumn(const GraphAreaState& g, int px, bool major, TColor colour);
  void GridRow(const GraphAreaState& g, int py, bool major, TColor colour);
  // Text with its top-left corner at (x, y) if the anchor lies on the surface.
  std::optional<QRect> AnchoredText(int anchorX, int anchorY, int x, int y,
                                    const std::string& text);
  void PaintMarker(const PendingMarker& m);
  void XorCrosshair();

  ChartSurface* surface_ = nullptr;
  TColor background_ = clWhite;
  TColor foreground_ = clBlack;
  std::vector<GraphAreaState> graphs_;
  int current_ = -1;
  std::vector<PendingMarker> markers_;
  ChartCursorHost* host_ = nullptr;
  struct Crosshair {
    int graph, x, y;
    bool drawn;
  };
  std::optional<Crosshair> crosshair_;
};

}  // namespace kolvane::chart
