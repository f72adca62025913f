#include "core/SmithCorrelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kolvane {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The regression across the chart, rounded to four digits (textbook tables print three:
// 0.0248, 0.0327, 0.0617, 0.0940, 0.0530, 0.0836).
TEST(SmithCorrelation, ChartValues) {
  struct Point {
    double h, x, c20;
  };
  const Point points[] = {
      {0.06, 0.01, 0.02481}, {0.15, 0.1, 0.03274}, {0.30, 0.03, 0.06171},
      {0.45, 0.1, 0.09404},  {0.60, 1.0, 0.05303}, {0.39, 0.05, 0.08355},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(testing::Message() << "H=" << p.h << " X=" << p.x);
    EXPECT_NEAR(SmithC20(p.h, p.x), p.c20, 0.5e-5);
    std::string notice = "left from the previous call";
    EXPECT_EQ(SmithCapacityFactor().C20(p.h, p.x, notice), SmithC20(p.h, p.x));
    EXPECT_EQ(notice, "");
  }
}

// More spacing above the froth always means more capacity; a wrong sign in any of the cubics
// breaks this somewhere on the chart.
TEST(SmithCorrelation, CapacityRisesWithSpacing) {
  for (int j = 0; j <= 20; ++j) {
    const double x = std::pow(10.0, -2 + j / 10.0);
    for (int i = 6; i < 60; ++i) {
      ASSERT_LT(SmithC20(i / 100.0, x), SmithC20((i + 1) / 100.0, x))
          << "H=" << i / 100.0 << " X=" << x;
    }
  }
}

TEST(SmithCorrelation, ClampsToTheChartAndSaysSo) {
  struct Case {
    const char* what;
    double h, x;
    double usedH, usedX;
    const char* notice;
  };
  const Case cases[] = {
      {"spacing above", 0.8, 0.1, 0.6, 0.1, "液泛关联式超出范围: HT-Hl=0.8 m 按0.6 m计算"},
      {"spacing below", 0.05, 0.1, 0.06, 0.1, "液泛关联式超出范围: HT-Hl=0.05 m 按0.06 m计算"},
      {"negative spacing", -0.1, 0.1, 0.06, 0.1, "液泛关联式超出范围: HT-Hl=-0.1 m 按0.06 m计算"},
      {"infinite spacing", kInf, 0.1, 0.6, 0.1, "液泛关联式超出范围: HT-Hl=INF m 按0.6 m计算"},
      {"Flv below", 0.3, 0.005, 0.3, 0.01, "液泛关联式超出范围: Flv=0.005 按0.01计算"},
      {"Flv above", 0.3, 2.5, 0.3, 1.0, "液泛关联式超出范围: Flv=2.5 按1计算"},
      {"Flv zero", 0.3, 0.0, 0.3, 0.01, "液泛关联式超出范围: Flv=0 按0.01计算"},
      {"Flv negative", 0.3, -0.2, 0.3, 0.01, "液泛关联式超出范围: Flv=-0.2 按0.01计算"},
      {"Flv -inf", 0.3, -kInf, 0.3, 0.01, "液泛关联式超出范围: Flv=-INF 按0.01计算"},
      {"Flv +inf", 0.3, kInf, 0.3, 1.0, "液泛关联式超出范围: Flv=INF 按1计算"},
      {"both", 0.8, 0.005, 0.6, 0.01,
       "液泛关联式超出范围: HT-Hl=0.8 m 按0.6 m计算，Flv=0.005 按0.01计算"},
      {"four digits would print the bound", 0.60004, 0.1, 0.6, 0.1,
       "液泛关联式超出范围: HT-Hl=0.60004 m 按0.6 m计算"},
      {"0.75 - 0.15 is 0.6 on the chart", 0.75 - 0.15, 0.1, 0.6, 0.1, ""},
      {"0.03 - 0.02 is 0.01 on the chart", 0.3, 0.03 - 0.02, 0.3, 0.01, ""},
      {"on the bounds", 0.06, 1.0, 0.06, 1.0, ""},
      {"on the other bounds", 0.6, 0.01, 0.6, 0.01, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SmithInputs used = ClampSmithInputs(c.h, c.x);
    EXPECT_EQ(used.h, c.usedH);
    EXPECT_EQ(used.x, c.usedX);
    std::string notice = "left from the previous call";
    EXPECT_EQ(SmithCapacityFactor().C20(c.h, c.x, notice), SmithC20(c.usedH, c.usedX));
    EXPECT_EQ(notice, c.notice);
  }
}

TEST(SmithCorrelation, NaNIsRefused) {
  struct Case {
    double h, x;
    const char* message;
  };
  const Case cases[] = {
      {kNaN, 0.1, "液泛关联式输入无效: HT-Hl=NAN m，Flv=0.1"},
      {0.3, kNaN, "液泛关联式输入无效: HT-Hl=0.3 m，Flv=NAN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string notice;
    try {
      SmithCapacityFactor().C20(c.h, c.x, notice);
      ADD_FAILURE() << "no error";
    } catch (const ECapacityFactorError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace kolvane
