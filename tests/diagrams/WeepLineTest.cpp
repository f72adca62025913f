// Expected values were worked out with a short Python script written from the weeping-line
// formulas: the horizontal lines in closed form, the sieve iteration with the same stopping
// rule, and the trapezoid valves' crossing by bisection on W(u) - 3600 r u.
#include "diagrams/WeepLine.h"

#include <gtest/gtest.h>

#include "settings/UnitParams.h"
#include "tests/diagrams/DiagramFixture.h"

namespace kolvane::test {
namespace {

using WeepLineTest = DiagramFixture;

struct DesignLoadCase {
  const char* Ls;
  int index;  // grid point replaced by the design load
};

// Grid loads are 0.0005 + 0.000475 i m3/s; the first one above the design load is replaced.
TEST_F(WeepLineTest, DesignLoadReplacesTheFirstGridLoadAboveIt) {
  const DesignLoadCase cases[] = {
      {"0.0001", 0},                 // below Lmin
      {"0.002", 4},                  // 0.0023 is the first above
      {"0.00215", 4}, {"0.01", -1},  // at Lmax: no grid load exceeds it
      {"0.02", -1},
  };
  form.TrayType().SetItemIndex(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ls);
    Enter(Var::Ls, c.Ls);
    data.weepPointIndex = -1;
    BFallcurveClick(env, data);
    EXPECT_TRUE(env.resultsValid);
    EXPECT_EQ(data.weepPointIndex, c.index);
    for (int i = 0; i < kDiagramGridPoints; ++i) {
      double expected = i == c.index ? 3600 * SI(Var::Ls) : 3600 * (0.0005 + 0.05 * i * 0.0095);
      EXPECT_DOUBLE_EQ(data[i], expected) << i;
    }
  }
}

// When the flooding line was skipped its reset did not happen: the last paint's index stays and
// no grid load is replaced.
TEST_F(WeepLineTest, IndexLeftFromBeforeReplacesNothing) {
  form.TrayType().SetItemIndex(2);
  data.weepPointIndex = 9;
  BFallcurveClick(env, data);
  EXPECT_EQ(data.weepPointIndex, 9);
  EXPECT_DOUBLE_EQ(data[4], 3600 * (0.0005 + 0.2 * 0.0095));
}

struct HorizontalCase {
  int type;
  int valveWeight;
  const char* d0;
  const char* n;
  double Vw;  // m3/h
};

// Valves and slant holes weep at one F-factor: pi d0^2 / 4 x n x F0w / sqrt(2.85) in m3/s.
TEST_F(WeepLineTest, ValveAndSlantHoleLinesAreHorizontal) {
  const HorizontalCase cases[] = {
      {2, 0, "0.039", "120", 1528.4471151415592},    // heavy valve, 5.0
      {2, 1, "0.039", "120", 2139.8259611981825},    // light valve, 7.0
      {7, 0, "0.039", "120", 764.2235575707796},     // ADV: half of 5.0
      {7, 1, "0.039", "120", 1069.9129805990913},    // ADV: half of 7.0
      {3, 0, "0.019", "120", 435.32103239929216},    // 6.0
      {3, 0, "0.02", "120", 779.7994486192308},      // 9.7
      {3, 0, "0.03", "120", 1754.548759393269},      // still 9.7: the limit is 0.03001
      {3, 0, "0.03001", "120", 1538.5163458645884},  // 8.5
      {4, 0, "0.005", "5000", 1498.0108040631053},   // 8 sqrt(800 / 1000)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " d0 " << c.d0);
    form.TrayType().SetItemIndex(c.type);
    form.ValveWeight().SetItemIndex(c.valveWeight);
    Enter(Var::Do, c.d0);
    Enter(Var::n, c.n);
    data.weepPointIndex = -1;
    BFallcurveClick(env, data);
    EXPECT_TRUE(env.resultsValid);
    for (int i = 0; i < kDiagramGridPoints; ++i)
      EXPECT_TRUE(Near(c.Vw, data[kWeepVapour + i], 1e-12)) << i;
    EXPECT_TRUE(Near(c.Vw / 450, data[kWeepCrossLiquid], 1e-12));
    EXPECT_TRUE(Near(c.Vw, data[kWeepCrossVapour], 1e-12));
  }
}

TEST_F(WeepLineTest, SieveAndGuidedSieveIterations) {
  struct {
    int type;
    double atL4;  // m3/h, WeepLoad at 0.004 m3/s
    double crossL, crossV;
  } const cases[] = {
      {0, 2219.7195101729562, 4.750579637068099, 2137.296301872954},
      {1, 2249.1766656973064, 4.81503068043858, 2166.2685599445417},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    form.TrayType().SetItemIndex(c.type);
    SieveWeepInputs in;
    in.trayType = c.type;
    in.kfa = 8, in.D = 1, in.rhoV = 2.85, in.rhoL = 800, in.hw = 0.05, in.lw = 0.7;
    in.d0 = 0.005, in.n = 5000, in.delta = 0.003, in.F1 = 10;
    EXPECT_TRUE(Near(c.atL4, 3600 * WeepLoad(in, 0.004, 450 * 0.004), 1e-9));
    data.weepPointIndex = -1;
    BFallcurveClick(env, data);
    EXPECT_TRUE(env.resultsValid);
    EXPECT_EQ(data.weepPointIndex, 4);
    EXPECT_TRUE(Near(c.crossL, data[kWeepCrossLiquid], 1e-9));
    EXPECT_TRUE(Near(c.crossV, data[kWeepCrossVapour], 1e-9));
  }
}

TEST_F(WeepLineTest, TrapezoidValvesCrossBySecant) {
  struct {
    int type;
    double at4;    // W at 0.004 m3/s, m3/h
    double rootL;  // crossing, m3/h
  } const cases[] = {
      {5, 472.3402070851579, 0.6352691775376875},
      {6, 1539.2141285639552, 1.1370800106020982},
  };
  Enter(Var::n, "120");
  Enter(Var::Do, "0.039");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    form.TrayType().SetItemIndex(c.type);
    TrapezoidWeepInputs in{c.type, 120, 0.039, 0.7, 1, 0.05, 2.85, 1};
    EXPECT_TRUE(Near(c.at4, TrapezoidWeepLoad(in, 0.004), 1e-12));
    data.weepPointIndex = -1;
    BFallcurveClick(env, data);
    EXPECT_TRUE(env.resultsValid);
    // The secant stops on a step below 1e-5 m3/s.
    EXPECT_NEAR(c.rootL, data[kWeepCrossLiquid], 3600 * 1e-5);
    EXPECT_DOUBLE_EQ(450 * data[kWeepCrossLiquid], data[kWeepCrossVapour]);
    // Already in m3/h: stored as it is.
    EXPECT_DOUBLE_EQ(TrapezoidWeepLoad(in, 0.0005 + 0.35 * 0.0095), data[kWeepVapour + 7]);
  }
}

TEST_F(WeepLineTest, MissingInputOrUnknownTypeComputesNothing) {
  data.values.fill(7);
  form.TrayType().SetItemIndex(2);
  Enter(Var::LMax, "");
  env.resultsValid = true;
  BFallcurveClick(env, data);
  EXPECT_FALSE(env.resultsValid);
  Enter(Var::LMax, "0.01");
  form.TrayType().SetItemIndex(-1);
  BFallcurveClick(env, data);
  EXPECT_FALSE(env.resultsValid);
  for (double v : data.values)
    EXPECT_EQ(v, 7);
}

TEST_F(WeepLineTest, SettingThatIsNoNumberStops) {
  form.TrayType().SetItemIndex(2);
  form.ValveWeight().SetItemIndex(0);
  params.DefaultVL().SetValue("重阀漏液动能因子", "x");
  EXPECT_THROW(BFallcurveClick(env, data), EConvertError);
  EXPECT_FALSE(env.resultsValid);
}

// A vapour density of zero divides by zero inside the sieve iteration: the line stops with an
// error instead of carrying an infinite load, and does not hang.
TEST_F(WeepLineTest, NonFiniteSieveLoadStops) {
  Enter(Var::Denv, "0");
  EXPECT_THROW(BFallcurveClick(env, data), EMathError);
  EXPECT_FALSE(env.resultsValid);
}

}  // namespace
}  // namespace kolvane::test
