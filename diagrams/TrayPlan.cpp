#include "diagrams/TrayPlan.h"

#include <cmath>
#include <utility>

#include "diagrams/DiagramColors.h"

namespace kolvane {

namespace {

using chart::PenStyle;

// The vertical chord of the perforated-region circle at x = c; none outside the circle, where
// the layout describes no tray.
void Chord(chart::XyGraph& graph, chart::ChartSurface& surface, double r, double c,
           PenStyle style) {
  if (std::fabs(c) > r) return;
  double half = std::sqrt(r * r - c * c);
  surface.pen.style = style;
  graph.GraphMoveTo(c, -half);
  graph.GraphLineTo(c, half);
}

void Circle(chart::XyGraph& graph, chart::ChartSurface& surface, double radius) {
  QPoint a = graph.GraphToPixel(-radius, radius);
  QPoint b = graph.GraphToPixel(radius, -radius);
  surface.Ellipse(a.x(), a.y(), b.x(), b.y());
}

// The off-centre downcomers of a tray of four passes or more, mirrored about the centre. The
// layout holds one off-centre downcomer, so only that pair is drawn.
void DrawOffCentreDowncomers(chart::XyGraph& graph, chart::ChartSurface& surface,
                             const TrayLayoutMM& layout, int passes) {
  if (passes < 4) return;
  double c = layout.o - layout.R;
  double half = layout.Wd1 / 2;
  const std::pair<double, PenStyle> chords[] = {
      {c, PenStyle::DashDot},
      {c - half - layout.Ws, PenStyle::Dot},
      {c - half, PenStyle::Solid},
      {c + half, PenStyle::Solid},
      {c + half + layout.Ws, PenStyle::Dot},
  };
  for (const auto& [x, style] : chords) {
    Chord(graph, surface, layout.r, x, style);
    Chord(graph, surface, layout.r, -x, style);
  }
}

}  // namespace

void BTrayDiagramClick(chart::XyGraph& graph, chart::ChartSurface& surface,
                       const TrayLayoutMM& layout, int passes) {
  const double R = layout.R;
  const double r = layout.r;
  graph.GraphBegin(surface, kDiagramBackground, kDiagramForeground, 1.0);
  graph.GraphArea(0, 100, 0, 100, 0, 0, 0, 0, true);
  // The axes only set the scale; they lie outside the surface.
  graph.GraphXAxis(clBlue, "X", 0, -R, R, 1, 1, false, false, false, 0);
  graph.GraphYAxis(clBlue, "Y", 5, -R, R, 1, 1, false, false, false, 0);
  surface.pen = {clBlue, PenStyle::Solid, 1};

  surface.font.size = 9;
  surface.font.name = "宋体";
  graph.GraphText(clRed, kTrayPlanLabel, 0, 0, -2 * R / 3, -1, 0);

  surface.brush.style = chart::BrushStyle::Clear;
  Circle(graph, surface, R);
  QPoint corner = graph.GraphToPixel(R, -R);
  int x2 = corner.x(), y2 = corner.y();
  surface.pen.style = PenStyle::DashDot;
  surface.MoveTo(x2 / 2, 0);
  surface.LineTo(x2 / 2, y2);
  surface.MoveTo(0, y2 / 2);
  surface.LineTo(x2, y2 / 2);
  surface.pen.style = PenStyle::Dot;
  Circle(graph, surface, r);

  Chord(graph, surface, r, -r + layout.Wd, PenStyle::Solid);
  Chord(graph, surface, r, -r + layout.Wd + layout.Ws, PenStyle::Dot);
  Chord(graph, surface, r, r - layout.Wd, PenStyle::Solid);
  Chord(graph, surface, r, r - layout.Wd - layout.Ws, PenStyle::Dot);
  if (passes > 1) {
    double half = layout.Wdc / 2;
    Chord(graph, surface, r, -half, PenStyle::Solid);
    Chord(graph, surface, r, -half - layout.Ws, PenStyle::Dot);
    Chord(graph, surface, r, half, PenStyle::Solid);
    Chord(graph, surface, r, half + layout.Ws, PenStyle::Dot);
  }
  DrawOffCentreDowncomers(graph, surface, layout, passes);
  surface.pen.style = PenStyle::Solid;
  graph.GraphFlush();
}

}  // namespace kolvane
