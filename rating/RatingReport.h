#pragma once
// The rating's section of the calculation report: the table, column-aligned as the report's
// other lines, and the section's results.
#include "rating/ColumnRating.h"
#include "report/Report.h"

namespace kolvane::rating {

void AppendRatingReport(const ColumnRating& rating, report::Report& report);
// The section of a rating the design has changed since: its heading and why it holds no numbers.
void AppendOutOfDateRating(const ColumnRating& rating, const std::string& change,
                           report::Report& report);

}  // namespace kolvane::rating
