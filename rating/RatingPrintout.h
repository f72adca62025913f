#pragma once
// The column rating's pages of the printed report: landscape, a line for every stage with its
// loads, its results and its status, the section's results and the chart. A rating the design
// has changed since gives its heading and why it holds no numbers, as the RTF report's section.
#include <string>

#include "rating/ColumnRating.h"
#include "report/PrintedReport.h"

namespace kolvane::rating {

// `change`: what changed in the design since the rating ran, empty while it is the design's;
// numbers to `digits` significant figures.
report::PrintedSection RatingPrintout(const ColumnRating& rating, const std::string& change,
                                      int digits);

}  // namespace kolvane::rating
