// Expected values were worked out with a short Python script written from the flooding-line
// formulas (double precision, same stopping rule), and the crossing by bisection on the
// converged flooding load minus the operating line.
#include "diagrams/FloodLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CommonPass.h"
#include "tests/diagrams/DiagramFixture.h"

namespace kolvane::test {
namespace {

using FloodLineTest = DiagramFixture;

struct NotchCase {
  const char* hn;
  double V;    // m3/s at L = 0.004 m3/s from the operating line
  double FaF;  // percent, of the last step
};

// The flooding line counts a notch below 0.1 mm as a plain weir, where the pass already takes
// 0.01 mm as notched: 0.05 mm must give the plain weir's load.
TEST_F(FloodLineTest, PlainAndNotchedWeirCrest) {
  const NotchCase cases[] = {
      {"0", 2.5559421405939022, 35.74598689719773},
      {"0.00005", 2.5559421405939022, 35.74598689719773},
      {"0.0002", 2.6386661668010714, 31.519469217353013},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hn);
    Enter(Var::Hn, c.hn);
    FloodInputs in = ReadFloodInputs(env);
    double floodFactor = 0;
    EXPECT_TRUE(Near(c.V, FloodLoad(in, 0.004, 450 * 0.004, floodFactor), 1e-9));
    EXPECT_TRUE(Near(c.FaF, floodFactor, 1e-6));
  }
}

TEST_F(FloodLineTest, GridAndCrossingWithTheOperatingLine) {
  data.weepPointIndex = 5;
  env.resultsValid = true;
  // Hundreds of steps, one write of the percent of flood: the window redraws on each.
  int faFWrites = 0;
  F(Var::FaF).SetObserver([&] { ++faFWrites; });
  BFloodcurveClick(env, data);
  F(Var::FaF).SetObserver(nullptr);
  EXPECT_LE(faFWrites, 4);  // text, colour, read-only, cursor
  EXPECT_FALSE(F(Var::FaF).Text().empty());
  EXPECT_EQ(F(Var::FaF).Color(), clSilver);
  EXPECT_TRUE(env.resultsValid);
  EXPECT_EQ(data.weepPointIndex, -1);
  for (int i = 0; i < kDiagramGridPoints; ++i)
    EXPECT_DOUBLE_EQ(data[i], 3600 * (0.0005 + 0.05 * i * 0.0095)) << i;
  EXPECT_TRUE(Near(9753.443225298113, data[kFloodVapour], 1e-9));
  EXPECT_TRUE(Near(8952.283518923085, data[kFloodVapour + 10], 1e-9));
  EXPECT_TRUE(Near(7572.303694884536, data[kFloodVapour + 20], 1e-9));
  // The search stops within 1e-4 m3/s of the operating line: a few 1e-5 of the load.
  EXPECT_TRUE(Near(19.775994303037905, data[kFloodCrossLiquid], 1e-4));
  EXPECT_TRUE(Near(8899.197436367058, data[kFloodCrossVapour], 1e-4));
  EXPECT_TRUE(env.form.MemoMessage().Lines().empty());
}

TEST_F(FloodLineTest, EqualLiquidLimitsGiveTwentyOneEqualPoints) {
  Enter(Var::LMin, "0.004");
  Enter(Var::LMax, "0.004");
  env.resultsValid = true;
  BFloodcurveClick(env, data);
  for (int i = 0; i < kDiagramGridPoints; ++i) {
    EXPECT_DOUBLE_EQ(data[i], 14.4) << i;
    EXPECT_TRUE(Near(9201.391706138049, data[kFloodVapour + i], 1e-9)) << i;
  }
}

// From 0.0171 m3/s the downcomer floods on the liquid alone: points 12 .. 20 of a grid up to
// 0.03 m3/s fail and lie at 1.5 x Vs = 1.35 (m3/s, not converted).
// The loads that flood the downcomer on the liquid alone are said in one line, not as a failed
// case once a point.
TEST_F(FloodLineTest, FloodedGridPointsKeepTheirLoadAndAreSaidOnce) {
  Enter(Var::LMax, "0.03");
  // The search steps through the flooded loads too, and the message area clears itself when it
  // grows long: record every line as it is added.
  std::vector<std::string> lines;
  TMemo& memo = form.MemoMessage();
  memo.SetObserver([&] {
    if (!memo.Lines().empty()) lines.push_back(memo.Lines().back());
  });
  env.resultsValid = true;
  BFloodcurveClick(env, data);
  EXPECT_TRUE(env.resultsValid);
  for (int i = 0; i < kDiagramGridPoints; ++i) {
    EXPECT_DOUBLE_EQ(data[i], 3600 * (0.0005 + 0.05 * i * 0.0295)) << i;
    if (i >= 12) {
      EXPECT_DOUBLE_EQ(data[kFloodVapour + i], 1.35) << i;
    } else {
      EXPECT_GT(data[kFloodVapour + i], 1000) << i;
    }
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("液泛线: 液相负荷达到 ", 0), 0u) << lines[0];
  // The search still finds the crossing inside the grid.
  EXPECT_TRUE(Near(19.775994303037905, data[kFloodCrossLiquid], 1e-4));
}

// A weir ratio of zero makes the crest infinite: every point fails, but without messages.
TEST_F(FloodLineTest, ArithmeticFailureFailsThePointSilently) {
  Enter(Var::kwd, "0");
  env.resultsValid = true;
  BFloodcurveClick(env, data);
  EXPECT_TRUE(env.resultsValid);
  for (int i = 0; i < kDiagramGridPoints; ++i)
    EXPECT_DOUBLE_EQ(data[kFloodVapour + i], 1.35) << i;
  EXPECT_TRUE(env.form.MemoMessage().Lines().empty());
}

// With the crossing at 0.0055 m3/s and the grid ending at 0.003, every run of the search
// overshoots; after its restarts the crossing is left to the right of the grid.
TEST_F(FloodLineTest, CrossingBeyondTheGridStaysToItsRight) {
  Enter(Var::LMax, "0.003");
  env.resultsValid = true;
  BFloodcurveClick(env, data);
  EXPECT_TRUE(env.resultsValid);
  EXPECT_GT(data[kFloodCrossLiquid], data[20]);
  EXPECT_LT(data[kFloodCrossLiquid], 3600 * 0.0031);
}

TEST_F(FloodLineTest, MissingInputKeepsEverythingAndLetsTheRestRun) {
  Enter(Var::Ho, "");
  data.values.fill(7);
  data.weepPointIndex = 3;
  env.resultsValid = true;
  BFloodcurveClick(env, data);
  EXPECT_TRUE(env.resultsValid);
  EXPECT_EQ(data.weepPointIndex, 3);
  for (double v : data.values)
    EXPECT_EQ(v, 7);
  EXPECT_EQ(F(Var::FaF).Text(), "");
}

// The hole diameter is not among the tested inputs: empty, it stops the line with the
// conversion error after the weeping point was reset.
TEST_F(FloodLineTest, EmptyHoleDiameterStopsWithConversionError) {
  Enter(Var::Do, "");
  data.weepPointIndex = 3;
  env.resultsValid = true;
  EXPECT_THROW(BFloodcurveClick(env, data), EConvertError);
  EXPECT_FALSE(env.resultsValid);
  EXPECT_EQ(data.weepPointIndex, -1);
}

// Vs / Ls = -2 makes the search's damping divide by zero: the step is not finite and the search
// stops at once, at the upper liquid limit.
TEST_F(FloodLineTest, NonFiniteSearchStepStops) {
  Enter(Var::Ls, "-0.45");
  env.resultsValid = true;
  BFloodcurveClick(env, data);
  EXPECT_TRUE(env.resultsValid);
  EXPECT_DOUBLE_EQ(data[kFloodCrossLiquid], 3600 * 0.01);
}

// The root finder ends where the method's damped steps end, within their band: the same grid,
// the crossing and the percent of flood to a few 1e-6, for crossings inside the grid, beyond it,
// below it and on its last point, plain and notched weirs, and every tray type.
TEST_F(FloodLineTest, TheRootFinderEndsWhereTheDampedStepsEnd) {
  const struct {
    const char* what;
    std::vector<std::pair<Var, const char*>> inputs;
  } cases[] = {
      {"inside the grid", {}},
      {"beyond the grid", {{Var::LMax, "0.003"}}},
      {"below the grid", {{Var::LMin, "0.008"}}},
      {"a notched weir", {{Var::Hn, "0.0002"}}},
      {"a wide grid", {{Var::LMax, "0.03"}}},
      {"a higher spacing", {{Var::HT, "0.6"}, {Var::LMax, "0.02"}}},
      {"a heavier vapour", {{Var::Denv, "12"}}},
  };
  for (int tray = 0; tray < 8; ++tray) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", tray type " + std::to_string(tray));
      form.TrayType().SetItemIndex(tray);
      for (const auto& [v, text] : c.inputs)
        Enter(v, text);
      DiagramData damped, fast;
      env.resultsValid = true;
      BFloodcurveClick(env, damped, nullptr, CrossingSearch::DampedOnly);
      const std::string dampedFlood = F(Var::FaF).Text();
      env.resultsValid = true;
      BFloodcurveClick(env, fast);
      for (int i = 0; i < kDiagramGridPoints; ++i) {
        EXPECT_EQ(fast[i], damped[i]) << i;
        EXPECT_EQ(fast[kFloodVapour + i], damped[kFloodVapour + i]) << i;
      }
      if (damped[kFloodCrossLiquid] > damped[kGridLiquid + kDiagramGridPoints - 1]) {
        // Beyond the grid the runs left out would only have repeated the last: to the bit.
        EXPECT_EQ(damped[kFloodCrossLiquid], fast[kFloodCrossLiquid]);
        EXPECT_EQ(damped[kFloodCrossVapour], fast[kFloodCrossVapour]);
        EXPECT_EQ(dampedFlood, F(Var::FaF).Text());
      }
      EXPECT_TRUE(Near(damped[kFloodCrossLiquid], fast[kFloodCrossLiquid], 1e-5));
      EXPECT_TRUE(Near(damped[kFloodCrossVapour], fast[kFloodCrossVapour], 1e-5));
      EXPECT_TRUE(Near(std::stod(dampedFlood), std::stod(F(Var::FaF).Text()), 1e-5));
      EnterSieveTray();
    }
  }
}

}  // namespace
}  // namespace kolvane::test
