#pragma once
// Numbers in the printed report as an engineer writes them: a count whole, any other quantity to
// a number of significant figures in plain notation, without zeros that carry nothing
// ("0.0048", "1142", "36510", "2.85"); far from 1 in scientific notation ("1.235E-5").
#include <string>
#include <string_view>

namespace kolvane::report {

// `digits` significant figures (at least 1); plain from 1E-4 up to below 1E10, else scientific
// with a capital E and no exponent sign for positive powers ("1.2E10"). A value that is not
// finite gives "-".
std::string FormatSignificant(double x, int digits);

// The nearest whole number, ties to even, as the passes round counts.
std::string FormatCount(double x);

// A field's text as the printed report shows it: a number, blanks around it ignored, to `digits`
// figures or whole when it is a count; any other text (an empty one, a name) as it stands.
std::string PrintedValue(std::string_view text, bool count, int digits);

}  // namespace kolvane::report
