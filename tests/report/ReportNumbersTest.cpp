// Numbers as the printed report writes them.
#include "report/ReportNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kolvane::report {
namespace {

TEST(FormatSignificant, FiguresInPlainNotationWithoutEmptyZeros) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    int digits;
    const char* text;
  } cases[] = {
      {0.0048, 4, "0.0048"},         // not 0.0048000 nor 0.0048 with four decimals
      {0.004812345, 4, "0.004812"},  // leading zeros are no figures
      {1142.4, 4, "1142"},
      {36514, 4, "36510"},  // a whole number rounds in its units
      {2.85, 4, "2.85"},
      {450, 4, "450"},
      {-2.5, 4, "-2.5"},
      {9.99996, 4, "10"},  // rounding carries into a new figure
      {99999, 4, "100000"},
      {0.0001, 4, "0.0001"},  // the smallest plain number
      {0.0000123456, 4, "1.235E-5"},
      {1e-7, 4, "1E-7"},
      {123456789, 4, "123500000"},
      {1.5e10, 4, "1.5E10"},
      {0.004812345, 3, "0.00481"},
      {0.1 + 0.2, 15, "0.3"},
      {0, 4, "0"},
      {-0.0, 4, "0"},
      {-0.00001, 2, "-1E-5"},
      {std::nan(""), 4, "-"},
      {kInf, 4, "-"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatSignificant(c.x, c.digits), c.text) << c.x << " to " << c.digits;
}

TEST(FormatCount, NearestWholeNumberTiesToEven) {
  EXPECT_EQ(FormatCount(3916.0000001), "3916");
  EXPECT_EQ(FormatCount(2.5), "2");
  EXPECT_EQ(FormatCount(3.5), "4");
  EXPECT_EQ(FormatCount(-0.4), "0");
  EXPECT_EQ(FormatCount(std::nan("")), "-");
}

TEST(PrintedValue, NumbersByTheRuleOtherTextAsItStands) {
  struct Case {
    const char* text;
    bool count;
    const char* shown;
  } cases[] = {
      {" 1142.40000000000 ", false, "1142"},
      {"3915.9999999", true, "3916"},
      {"0.00480000000000", false, "0.0048"},
      {"", false, ""},
      {"  ", true, "  "},
      {"abc", false, "abc"},
      {"1,5", false, "1,5"},  // a comma is no decimal point
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintedValue(c.text, c.count, 4), c.shown) << '"' << c.text << '"';
}

}  // namespace
}  // namespace kolvane::report
