#pragma once
// The plan of one tray on its small square surface: the column wall, the perforated region, the
// weirs and calming-zone edges of every downcomer, and dash-dot centre lines.
#include "chart/xygraph.h"
#include "core/Calculation.h"

namespace kolvane {

inline constexpr int kTrayPlanSize = 185;
inline constexpr const char* kTrayPlanLabel = "板面结构图";

// Draws the plan from the layout (millimetres) for the given number of passes.
void BTrayDiagramClick(chart::XyGraph& graph, chart::ChartSurface& surface,
                       const TrayLayoutMM& layout, int passes);

}  // namespace kolvane
