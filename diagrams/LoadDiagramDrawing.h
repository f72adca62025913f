#pragma once
// The load performance diagram drawn from its plan on any chart surface: the axes, the lines,
// the markers and the labels. Labels are placed so that none covers another or a marker; a line
// far above the operating region leaves the vertical axis to the region, and its label says
// where it lies.
#include <QRect>
#include <string>
#include <vector>

#include "chart/xygraph.h"
#include "diagrams/LoadDiagram.h"

namespace kolvane {

struct DiagramGrids {
  bool vertical = false;
  bool horizontal = false;
};

// A line lies far outside the operating region above this multiple of the design vapour load.
inline constexpr double kFarOutside = 3;

struct DiagramAxis {
  double yMax = 0;
  double yStep = 0;  // 0: ticks chosen from the range
  // The axis stops below a line that lies far outside the operating region.
  bool limited = false;
};

// The vertical axis: the plan's, unless a line reaches more than kFarOutside times the design
// vapour load; then the region the operating line, the weeping line and the nearer parts of the
// other lines need, with room for the labels.
DiagramAxis VerticalAxis(const LoadDiagramPlot& plot);

struct DiagramLabel {
  std::string text;
  QRect box;  // surface pixels
};

// What a drawing placed, for the tests that check it.
struct DiagramLayout {
  std::vector<DiagramLabel> labels;
  // The limit, design and weeping markers and the dots of the flooding and weeping lines.
  std::vector<QRect> markers;
  QRect plot;  // the plot area the labels keep within
  bool axisLimited = false;
};

DiagramLayout DrawLoadDiagram(chart::XyGraph& graph, chart::ChartSurface& surface,
                              const LoadDiagramPlot& plot, DiagramGrids grids);

// "9,000": three significant figures and thousands grouped, the way a label says where a line
// lies.
std::string RoundedLoad(double load);

}  // namespace kolvane
