// The limits are checked against hand-worked iterations on simple entrainment lines.
#include "diagrams/OperatingLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/diagrams/DiagramFixture.h"

namespace kolvane::test {
namespace {

// V = 1000 - 2 L on the operating line V = 10 L, from V = 720 (Vs = 0.2 m3/s):
// 856, 828.8, 834.24, 833.152, 833.3696 (change 0.00026 < 0.001), so L = 83.33696.
double Falling(double L) {
  return 1000 - 2 * L;
}

struct UpperCase {
  double lastGrid, floodCrossing;
  double L;
};

TEST(UpperOperatingLimit, SmallestOfEntrainmentGridAndFlooding) {
  const UpperCase cases[] = {
      {200, 150, 83.33696},
      {50, 150, 50},
      {200, 60, 60},
  };
  for (const auto& c : cases) {
    DiagramData data;
    data[20] = c.lastGrid;
    data[kFloodCrossLiquid] = c.floodCrossing;
    EXPECT_NEAR(c.L, UpperOperatingLimit(data, 0.2, 10, Falling), 1e-9);
  }
}

// A settled value would be at most the flooding crossing (60); 200 is the fallback's alone.
TEST(UpperOperatingLimit, NonFiniteEntrainmentFallsBackToLastGridPoint) {
  DiagramData data;
  data[20] = 200;
  data[kFloodCrossLiquid] = 60;
  auto undefined = [](double) { return std::numeric_limits<double>::quiet_NaN(); };
  EXPECT_EQ(200, UpperOperatingLimit(data, 0.2, 10, undefined));
}

// V = 2000 - V swings between 1280 and 720 for ever; the bound keeps the last value (a fallback
// would give the last grid load, 500).
TEST(UpperOperatingLimit, IterationThatNeverSettlesEnds) {
  DiagramData data;
  data[20] = 500;
  data[kFloodCrossLiquid] = 500;
  double L = UpperOperatingLimit(data, 0.2, 10, [](double L) { return 2000 - 10 * L; });
  EXPECT_TRUE(L == 72 || L == 128) << L;
}

struct OperatingLineTest : DiagramFixture {
  // r = 0.9 / 0.002 = 450: V = 1000 - 2 L meets it at L = 2.2124 m3/h.
  OperatingLine Run() { return ComputeOperatingLine(env, data, Falling); }
  OperatingLineTest() {
    data[20] = 36;
    data[kFloodCrossLiquid] = 19.776;
    data[kFloodCrossVapour] = 8899.2;
    data[kWeepCrossLiquid] = 4.75;
    data[kWeepCrossVapour] = 2137.5;
  }
};

TEST_F(OperatingLineTest, LowerLimitMovesUpToTheWeepingLine) {
  struct {
    double weepCrossing;
    double L, V, percent;
  } const cases[] = {
      // 450 x 1.8 = 810 lies below 2137.5: the crossing; 2137.5 / 3240 = 65.97 %
      {2137.5, 4.75, 2137.5, 65.972222222222},
      // 810 above 500: the lower liquid limit itself; 810 / 3240 = 25 %
      {500, 1.8, 810, 25},
  };
  for (const auto& c : cases) {
    data[kWeepCrossVapour] = c.weepCrossing;
    OperatingLine line = Run();
    EXPECT_DOUBLE_EQ(c.L, line.lower.L);
    EXPECT_DOUBLE_EQ(c.V, line.lower.V);
    EXPECT_NEAR(c.percent, SI(Var::OsD), 1e-9);
    EXPECT_EQ(F(Var::OsD).Color(), clSilver);
  }
}

// From V = 3240: L = 7.2, V = 985.6; L = 2.19022, V = 995.6196; L = 2.212488, V = 995.575
// (change 4.5e-5): V_up = 995.575, OsU = 995.575 / 3240 = 30.73 %.
TEST_F(OperatingLineTest, UpperLimitAndItsPercent) {
  OperatingLine line = Run();
  EXPECT_NEAR(2.212388, line.upper.L, 1e-5);
  EXPECT_DOUBLE_EQ(450 * line.upper.L, line.upper.V);
  EXPECT_NEAR(line.upper.V / 3240 * 100, SI(Var::OsU), 1e-9);
  EXPECT_NEAR(30.727, SI(Var::OsU), 1e-3);
  EXPECT_EQ(F(Var::OsU).Color(), clSilver);
  // The flooding crossing lies beyond the limit and inside the grid.
  EXPECT_TRUE(line.dottedExtension);
  EXPECT_DOUBLE_EQ(19.776, line.floodCrossing.L);
  EXPECT_DOUBLE_EQ(3600 * 0.002, line.design.L);
  EXPECT_DOUBLE_EQ(3600 * 0.9, line.design.V);
}

TEST_F(OperatingLineTest, FloodingCrossingBeyondTheGridDrawsNoExtension) {
  data[kFloodCrossLiquid] = 40;
  EXPECT_FALSE(Run().dottedExtension);
}

// A design point on the weeping line: 10 x (3240 / 3600 / 0.9)^2 = 10 %.
TEST_F(OperatingLineTest, WeepingPointOnTheDesignGivesTenPercent) {
  data.weepPointIndex = 4;
  data[4] = 7.2;
  data[kWeepVapour + 4] = 3240;
  OperatingLine line = Run();
  EXPECT_TRUE(line.hasWeepPoint);
  EXPECT_DOUBLE_EQ(7.2, line.weepPoint.L);
  EXPECT_DOUBLE_EQ(10, SI(Var::Fall));
  EXPECT_EQ(F(Var::Fall).Color(), clSilver);
}

TEST_F(OperatingLineTest, NoWeepingPointLeavesFallOut) {
  data.weepPointIndex = -1;
  Enter(Var::Fall, "12");  // from an earlier case
  OperatingLine line = Run();
  EXPECT_FALSE(line.hasWeepPoint);
  EXPECT_EQ(F(Var::Fall).Text(), "");
}

}  // namespace
}  // namespace kolvane::test
