#include "report/ReportNumbers.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Numbers.h"

namespace kolvane::report {

namespace {

// Plain notation keeps at most this many integer digits, and this many zeros after the point.
constexpr int kPlainAbove = 10;
constexpr int kPlainBelow = -4;

std::string WithoutTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0')
    text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string FormatSignificant(double x, int digits) {
  if (!std::isfinite(x)) return "-";
  if (x == 0) return "0";
  digits = std::clamp(digits, 1, 17);
  // Scientific form rounds once, correctly, and gives the exponent after rounding.
  const std::string scientific = FormatScientific(x, digits - 1);
  const size_t e = scientific.find('E');
  const int exponent = std::stoi(scientific.substr(e + 1));
  if (exponent < kPlainBelow || exponent >= kPlainAbove)
    return WithoutTrailingZeros(scientific.substr(0, e)) + "E" + std::to_string(exponent);
  const double rounded = ParseNumber(scientific);
  const std::string plain =
      WithoutTrailingZeros(FormatFixed(rounded, std::max(0, digits - 1 - exponent)));
  return plain == "-0" ? "0" : plain;
}

std::string FormatCount(double x) {
  if (!std::isfinite(x)) return "-";
  const std::string text = FormatFixed(RoundHalfEven(x), 0);
  return text == "-0" ? "0" : text;
}

std::string PrintedValue(std::string_view text, bool count, int digits) {
  const std::optional<double> x = TryParseNumber(Trim(text));
  if (!x) return std::string(text);
  return count ? FormatCount(*x) : FormatSignificant(*x, digits);
}

}  // namespace kolvane::report
