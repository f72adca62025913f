#pragma once
// The rating's chart: percent of flood and percent of downcomer flooding against stage, the
// stage on the vertical axis with the top stage at the top, as column profiles are read, with
// the 100 % line and the design's own percent of flood marked. Drawn with the chart component
// of the load performance diagram, so it saves and prints the same way.
#include <filesystem>

#include "chart/xygraph.h"
#include "rating/ColumnRating.h"

namespace kolvane::rating {

inline constexpr int kRatingChartWidth = 480;
inline constexpr int kRatingChartHeight = 600;

inline constexpr TColor kFloodColour = 0x0000FF;      // red
inline constexpr TColor kDowncomerColour = 0xC00000;  // blue
inline constexpr TColor kDesignColour = 0x008000;     // green

// Draws the whole chart on the surface (any size); nothing but the frame without stages done.
void DrawRatingChart(chart::XyGraph& graph, chart::ChartSurface& surface,
                     const ColumnRating& rating);

// Draws the chart at its own size and writes it (PNG by the name's extension, else BMP).
void SaveRatingChart(const ColumnRating& rating, const std::filesystem::path& file);

}  // namespace kolvane::rating
