#pragma once
// The rating's section of the calculation report: the table, column-aligned as the report's
// other lines, and the section's results, numbers to `digits` significant figures.
#include "rating/ColumnRating.h"
#include "report/Report.h"

namespace kolvane::rating {

// "塔 T-301, 剖面 <file>, 筛板, 塔径 1632 mm": what was rated.
std::string RatingHeadLine(const ColumnRating& rating, int digits);

void AppendRatingReport(const ColumnRating& rating, int digits, report::Report& report);
// The section of a rating the design has changed since: its heading and why it holds no numbers.
void AppendOutOfDateRating(const ColumnRating& rating, const std::string& change, int digits,
                           report::Report& report);

}  // namespace kolvane::rating
