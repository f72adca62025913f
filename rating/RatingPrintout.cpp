#include "rating/RatingPrintout.h"

#include <cmath>
#include <memory>

#include "chart/xygraph.h"
#include "rating/DesignKey.h"
#include "rating/RatingChart.h"
#include "rating/RatingOutput.h"
#include "rating/RatingReport.h"
#include "report/ReportNumbers.h"

namespace kolvane::rating {

namespace {

// Points the chart takes across a landscape page at most; it shrinks to the page's height.
constexpr double kChartWidth = 420;

report::PrintedTable StageTable(const ColumnRating& rating, int digits) {
  report::PrintedTable table;
  table.captions.push_back("级");
  table.units.push_back("");
  for (const QuantityDef& def : Quantities()) {
    table.captions.push_back(def.caption);
    table.units.push_back(def.unit);
  }
  table.captions.push_back("状态");
  table.units.push_back("");
  table.numericColumns = static_cast<int>(Quantities().size());
  for (const StageResult& r : rating.stages) {
    std::vector<report::PrintedCell> row{{std::to_string(r.stage), false}};
    for (const QuantityDef& def : Quantities()) {
      // A stage not rated has its loads, and nothing else.
      const bool load = def.quantity == Quantity::Vapour || def.quantity == Quantity::Liquid;
      const double v = r.Rated() || load ? QuantityValue(r, def.quantity) : kNoValue;
      const bool fails = QuantityFails(r, def.quantity, rating.residenceMin);
      row.push_back({report::FormatSignificant(v, digits) + (fails ? " *" : ""), fails});
    }
    row.push_back({StatusText(r), r.Fails()});
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace

report::PrintedSection RatingPrintout(const ColumnRating& rating, const std::string& change,
                                      int digits) {
  report::PrintedSection section;
  section.landscape = true;
  auto& blocks = section.blocks;
  blocks.push_back(report::PrintedHeading{"全塔校核"});
  report::PrintedLines head{{RatingHeadLine(rating, digits)}};
  if (!change.empty()) {
    head.lines.push_back(RatingOutOfDate(change));
    head.lines.push_back("全塔校核的结果未列入报表");
    blocks.push_back(std::move(head));
    return section;
  }
  for (const std::string& notice : rating.design.notices)
    head.lines.push_back(notice);
  blocks.push_back(std::move(head));
  blocks.push_back(StageTable(rating, digits));
  blocks.push_back(report::PrintedLines{{"* 超出设计限值"}});
  // The chart draws from a copy of its own, whatever becomes of the window's rating; the
  // section's results stand beside it.
  auto drawn = std::make_shared<const ColumnRating>(rating);
  report::PrintedPicture chart;
  chart.caption = "全塔校核图";
  chart.width = kRatingChartWidth;
  chart.height = kRatingChartHeight;
  chart.widthPoints = kChartWidth;
  chart.draw = [drawn](chart::ChartSurface& surface) {
    chart::XyGraph graph;
    DrawRatingChart(graph, surface, *drawn);
  };
  chart.beside = SectionLines(
      rating, [digits](double v, int) { return report::FormatSignificant(v, digits); });
  blocks.push_back(std::move(chart));
  return section;
}

}  // namespace kolvane::rating
