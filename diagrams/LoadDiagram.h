#pragma once
// Everything the load performance diagram computes before anything is drawn: the flooding and
// weeping lines, the entrainment line, the axes, the operating line and its limits. The drawing
// only draws what LoadDiagramPlot holds.
#include <array>
#include <functional>
#include <string>

#include "core/Calculation.h"
#include "diagrams/DiagramData.h"
#include "diagrams/FloodLine.h"
#include "diagrams/OperatingLine.h"

namespace kolvane {

// The computing steps of a paint: the flooding line, then the weeping line, each only while
// resultsValid holds (either may clear it). Nothing while the diameter search runs.
// True when the diagram is to be drawn; otherwise the operating limits and weeping rate are
// emptied, since no line of the present case gives them. A memo spares finding the flooding line
// again for the same inputs.
bool ComputeLoadDiagramLines(CalcEnv& env, DiagramData& data, FloodLineMemo* floodMemo = nullptr);

struct LoadDiagramPlot {
  std::string title;  // tray type name + "-负荷性能图"
  // x axis from 0: maximum and tick step (the step is the grid's).
  double xMax = 0, xStep = 0;
  // y axis from 0; the step is negative when the flooding load falls with the liquid load.
  double yMax = 0, yStep = 0;
  std::array<DiagramPoint, kDiagramGridPoints> flood{};
  std::array<DiagramPoint, kDiagramGridPoints> weep{};
  // Label anchors: "液泛线" above, "漏液线" and "雾末夹带线" below their points.
  DiagramPoint floodLabel, weepLabel, entrainmentLabel;
  // The entrainment line, vapour load (m3/h) of the liquid load (m3/h), drawn from
  // entrainmentFrom to entrainmentTo. Where its inputs leave it undefined it returns a value
  // that is not finite; such points are not drawn.
  std::function<double(double)> entrainment;
  double entrainmentFrom = 0, entrainmentTo = 0;
  OperatingLine operating;
};

// The computing steps of drawing the diagram; writes OsUD, OsDD and FallD. Call after
// ComputeLoadDiagramLines returned true.
LoadDiagramPlot PlanLoadDiagram(CalcEnv& env, const DiagramData& data);

inline constexpr const char* kLoadDiagramTitleSuffix = "-负荷性能图";
inline constexpr const char* kFloodLineLabel = "液泛线";
inline constexpr const char* kWeepLineLabel = "漏液线";
inline constexpr const char* kEntrainmentLineLabel = "雾末夹带线";
inline constexpr const char* kOperatingLineLabel = "操作线";

}  // namespace kolvane
