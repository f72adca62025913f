#include "rating/RatingReport.h"

#include <cmath>

#include "core/Numbers.h"
#include "rating/DesignKey.h"
#include "rating/RatingOutput.h"
#include "report/ReportNumbers.h"

namespace kolvane::rating {

namespace {

constexpr size_t kStageWidth = 6;
constexpr size_t kCellWidth = 10;

// The report's quantities: the loads are in the stage's profile, the rest is the rating.
bool InReport(Quantity q) {
  return q != Quantity::Vapour && q != Quantity::Liquid;
}

void AppendHeading(const ColumnRating& rating, int digits, report::Report& report) {
  report.push_back({});
  report.push_back({"全塔校核", 22, true});
  report.push_back({RatingHeadLine(rating, digits)});
}

}  // namespace

void AppendOutOfDateRating(const ColumnRating& rating, const std::string& change, int digits,
                           report::Report& report) {
  AppendHeading(rating, digits, report);
  report.push_back({RatingOutOfDate(change)});
  report.push_back({"全塔校核的结果未列入报表"});
}

std::string RatingHeadLine(const ColumnRating& rating, int digits) {
  const RatingDesign& d = rating.design;
  return "塔 " + rating.column + ", 剖面 " + rating.file + ", " + d.trayType + ", 塔径 " +
         report::FormatSignificant(1000 * d.diameter, digits) + " mm";
}

void AppendRatingReport(const ColumnRating& rating, int digits, report::Report& report) {
  const RatingDesign& d = rating.design;
  AppendHeading(rating, digits, report);
  for (const std::string& notice : d.notices)
    report.push_back({notice});
  std::string head = report::FitGbk("级", kStageWidth);
  std::string units = report::FitGbk("", kStageWidth);
  for (const QuantityDef& def : Quantities()) {
    if (!InReport(def.quantity)) continue;
    head += report::FitGbk(def.caption, kCellWidth + 4);
    units += report::FitGbk(def.unit, kCellWidth + 4);
  }
  report.push_back({head + "状态"});
  report.push_back({units});
  for (const StageResult& r : rating.stages) {
    std::string line = report::FitGbk(std::to_string(r.stage), kStageWidth);
    for (const QuantityDef& def : Quantities()) {
      if (!InReport(def.quantity)) continue;
      const double v = QuantityValue(r, def.quantity);
      std::string cell = std::isnan(v) ? "-" : report::FormatSignificant(v, digits);
      if (QuantityFails(r, def.quantity, rating.residenceMin)) cell += " *";
      line += report::FitGbk(cell, kCellWidth + 4);
    }
    report.push_back({line + StatusText(r)});
  }
  report.push_back({"* 超出设计限值"});
  for (const std::string& line : SectionLines(
           rating, [digits](double v, int) { return report::FormatSignificant(v, digits); }))
    report.push_back({line});
}

}  // namespace kolvane::rating
