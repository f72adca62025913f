#include "chart/xycommon.h"

#include <gtest/gtest.h>

#include <clocale>

#include <cmath>
#include <limits>

namespace kolvane::chart {
namespace {

TEST(XyCommon, ColoursAreBlueGreenRed) {
  struct Case {
    TColor colour;
    QColor expected;
  };
  const Case cases[] = {
      {0xFF0000, QColor(0, 0, 255)},     {0x0000FF, QColor(255, 0, 0)},
      {0x800000, QColor(0, 0, 128)},     {0xFDECCA, QColor(0xCA, 0xEC, 0xFD)},
      {clWindow, QColor(255, 255, 255)}, {clWindowText, QColor(0, 0, 0)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToQColor(c.colour), c.expected) << c.colour;
}

TEST(XyCommon, PixelsClampTo16BitsThenRoundHalvesToEven) {
  struct Case {
    double value;
    int pixel;
  };
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {239.5, 240},
      {136.5, 136},
      {0.49999, 0},
      {1e12, 32767},
      {-1e12, -32768},
      {32767.4, 32767},
      {32768.6, 32767},
      {-32768.9, -32768},
      {std::numeric_limits<double>::infinity(), 32767},
      {-std::numeric_limits<double>::infinity(), -32768},
      {std::nan(""), 32767},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClampToPixel(c.value), c.pixel) << c.value;
}

TEST(XyCommon, RequestedStepMantissaBecomesOneTwoOrFive) {
  struct Case {
    double step;
    double normalised;
  };
  const Case cases[] = {
      {0.3, 0.2}, {0.04, 0.05}, {7.5, 10}, {0, 0},   {-1, 0},   {1.4, 1},
      {1.41, 2},  {3.2, 2},     {3.3, 5},  {7, 5},   {0.7, 1},  {0.69, 0.5},
      {250, 200}, {0.5, 0.5},   {1, 1},    {70, 50}, {71, 100}, {1e-7, 1e-7},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(NormaliseStep(c.step), c.normalised) << c.step;
}

TEST(XyCommon, StepLimitsLabelDecimals) {
  struct Case {
    double step;
    int decimals;
  };
  const Case cases[] = {{0, 99}, {0.2, 1}, {0.05, 2}, {0.5, 1},  {1, 0},
                        {2, 0},  {10, -1}, {500, -2}, {0.001, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(StepDecimals(c.step), c.decimals) << c.step;
}

struct TickCase {
  const char* what;
  double lo, hi, step;
  int mode, slot, len;
  double shownLo, shownHi, major, minor;
  int decimals;
};

TEST(XyCommon, TickChoice) {
  const TickCase cases[] = {
      // The load diagram's x axis: 15 label slots; a 0.5 step raises the minor step to 0.5.
      {"minor raised to the step", 0, 10.7, 0.5, 0, 20, 319, 0, 10.7, 1, 0.5, 0},
      {"mode 1 widens to the next minor tick", 0, 10.7, 0.5, 1, 20, 319, 0, 11, 1, 0.5, 0},
      {"mode 1 stops at a minor tick", 0, 10.2, 0.5, 1, 20, 319, 0, 10.5, 1, 0.5, 0},
      {"mode 2 widens to the next major tick", 0, 10.2, 0.5, 2, 20, 319, 0, 11, 1, 0.5, 0},
      {"mode 1 keeps an end on a tick", 0, 10.5, 0.5, 1, 20, 319, 0, 10.5, 1, 0.5, 0},
      {"mode 1 moves a negative minimum a step lower", -0.3, 10.7, 0.5, 1, 20, 319, -0.5, 11, 1,
       0.5, 0},
      {"mode 1 moves a negative maximum up", -10.7, -0.3, 0.5, 1, 20, 319, -11, 0, 1, 0.5, 0},
      {"automatic decade", 0, 100, 0, 0, 20, 300, 0, 100, 10, 2, -1},
      {"automatic fives", 0, 30, 0, 0, 20, 280, 0, 30, 5, 1, 0},
      {"automatic twos", 0, 3, 0, 0, 20, 300, 0, 3, 0.2, 0.05, 1},
      {"just below two per slot", 0, 30, 0, 0, 20, 300, 0, 30, 2, 0.5, 0},
      {"negative step is automatic", 0, 30, -3, 0, 20, 280, 0, 30, 5, 1, 0},
      {"major 2.5 minors doubles", 0, 30, 2, 0, 20, 280, 0, 30, 10, 2, 0},
      {"major raised to the step", 0, 30, 10, 0, 20, 280, 0, 30, 10, 10, -1},
      {"swapped range", 30, 0, 0, 0, 20, 280, 0, 30, 5, 1, 0},
      // A single tick on the axis is not enough: the step shrinks until two show.
      {"short axis shrinks the step", 0, 1.5, 0, 0, 20, 10, 0, 1.5, 1, 0.2, 0},
      {"decimals follow small steps", 0, 0.03, 0, 0, 40, 167, 0, 0.03, 0.01, 0.002, 2},
  };
  for (const auto& c : cases) {
    const TickChoice t = ChooseTicks(c.lo, c.hi, c.step, c.mode, c.slot, c.len);
    EXPECT_DOUBLE_EQ(t.lo, c.shownLo) << c.what;
    EXPECT_DOUBLE_EQ(t.hi, c.shownHi) << c.what;
    EXPECT_DOUBLE_EQ(t.major, c.major) << c.what;
    EXPECT_DOUBLE_EQ(t.minor, c.minor) << c.what;
    EXPECT_EQ(t.decimals, c.decimals) << c.what;
  }
}

TEST(XyCommon, TickChoiceSurvivesDegenerateAxes) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double hi : {inf, std::nan(""), 1e308}) {
    const TickChoice t = ChooseTicks(-1e308, hi, 0, 1, 20, 300);
    EXPECT_TRUE(t.major > 0) << hi;
  }
  EXPECT_GT(ChooseTicks(0, 1, 0, 0, 0, 300).major, 0);
  // Far from zero, where adding one to a tick number no longer changes it.
  EXPECT_GT(ChooseTicks(std::ldexp(1.0, 54) + 4, std::ldexp(1.0, 54) + 20, 0, 0, 20, 300).major, 0);
  EXPECT_GT(ChooseTicks(0, 1, 0, 0, 20, 0).major, 0);
}

TEST(XyCommon, TickLabels) {
  struct Case {
    double value;
    int decimals;
    const char* suffix;
    const char* text;
  };
  const Case cases[] = {
      {2.5, 1, "", "2.5"},     {-0.5, 1, "", "-0.5"},
      {3, -1, "", "3"},        {30, 0, "", "30"},
      {-1e-17, 2, "", "0.00"}, {10, 0, "%", "10%"},
      {0.05, 2, "", "0.05"},   {1.25, 99, "", "1.25000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatTickLabel(c.value, c.decimals, true, c.suffix), c.text) << c.value;
  }
  EXPECT_EQ(FormatTickLabel(500, 0, false, ""), "5E+02");
  EXPECT_EQ(FormatTickLabel(2500, 2, false, ""), "2.50E+03");
}

// The window runs in the user's locale; a German one must not turn the labels' points into commas.
TEST(XyCommon, TickLabelsKeepTheDecimalPointInAnyLocale) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
  EXPECT_EQ(FormatTickLabel(2.5, 1, true, ""), "2.5");
  EXPECT_EQ(FormatTickLabel(2500, 2, false, ""), "2.50E+03");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(XyCommon, TitleBarSplitsOffTheUnit) {
  EXPECT_EQ(SplitAxisTitle("Ls|m3/h").title, "Ls");
  EXPECT_EQ(SplitAxisTitle("Ls|m3/h").suffix, "m3/h");
  EXPECT_EQ(SplitAxisTitle("Ls(m3/h)").title, "Ls(m3/h)");
  EXPECT_EQ(SplitAxisTitle("Ls(m3/h)").suffix, "");
}

TEST(XyCommon, PrintLayout) {
  struct Case {
    const char* what;
    QSize picture, page;
    PageOrientation orientation;
    int k;
    QPoint origin;
  };
  const Case cases[] = {
      {"load diagram on a landscape page",
       {419, 260},
       {4000, 3000},
       PageOrientation::Landscape,
       8,
       {324, 460}},
      {"square pictures print landscape",
       {185, 185},
       {3000, 2000},
       PageOrientation::Landscape,
       9,
       {667, 167}},
      {"tall pictures print portrait",
       {100, 200},
       {2000, 3000},
       PageOrientation::Portrait,
       13,
       {350, 200}},
      {"height decides", {100, 100}, {5000, 1000}, PageOrientation::Landscape, 9, {2050, 50}},
      {"exactly 90 %", {100, 100}, {1000, 1000}, PageOrientation::Landscape, 9, {50, 50}},
      {"too large", {1000, 500}, {1000, 3000}, PageOrientation::Landscape, 0, {500, 1500}},
  };
  for (const auto& c : cases) {
    const PrintLayout l = ComputePrintLayout(c.picture, c.page);
    EXPECT_EQ(l.orientation, c.orientation) << c.what;
    EXPECT_EQ(l.k, c.k) << c.what;
    if (l.k > 0) {
      EXPECT_EQ(l.origin, c.origin) << c.what;
    }
  }
}

TEST(XyCommon, PrintRunsSkipWhiteAndJoinEqualNeighbours) {
  QImage img(5, 2, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setPixel(0, 0, qRgb(255, 0, 0));
  img.setPixel(1, 0, qRgb(255, 0, 0));
  img.setPixel(3, 0, qRgb(0, 0, 255));
  img.setPixel(4, 0, qRgb(254, 255, 255));  // not pure white: printed
  img.setPixel(2, 1, qRgb(0, 0, 0));
  PrintLayout layout;
  layout.k = 3;
  layout.origin = QPoint(10, 20);
  const auto runs = PrintRuns(img, layout);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].rect, QRect(10, 20, 6, 3));
  EXPECT_EQ(runs[0].colour, qRgb(255, 0, 0));
  EXPECT_EQ(runs[1].rect, QRect(19, 20, 3, 3));
  EXPECT_EQ(runs[2].rect, QRect(22, 20, 3, 3));
  EXPECT_EQ(runs[2].colour, qRgb(254, 255, 255));
  EXPECT_EQ(runs[3].rect, QRect(16, 23, 3, 3));
  EXPECT_TRUE(PrintRuns(img, PrintLayout{}).empty());
}

}  // namespace
}  // namespace kolvane::chart
