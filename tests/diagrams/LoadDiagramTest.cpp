// The paint's computing steps on a case that went through the common pass.
#include "diagrams/LoadDiagram.h"

#include <gtest/gtest.h>

#include "tests/diagrams/DiagramFixture.h"

namespace kolvane::test {
namespace {

struct LoadDiagramTest : ::testing::Test, DiagramCase {};

// While the diameter search runs, or after an incomplete pass, the lines keep their values.
TEST_F(LoadDiagramTest, NothingWhileSearchingOrAfterAnIncompletePass) {
  struct Case {
    const char* name;
    bool resultsValid, diameterIterating;
  };
  const Case cases[] = {
      {"diameter search", true, true},
      {"incomplete pass", false, false},
  };
  EnterSieveTray();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data.values.fill(7);
    env.resultsValid = c.resultsValid;
    env.diameterIterating = c.diameterIterating;
    EXPECT_FALSE(ComputeLoadDiagramLines(env, data));
    for (double v : data.values)
      EXPECT_EQ(v, 7);
  }
}

// A flooding line skipped for a missing input still lets the weeping line run; one whose
// weeping inputs are missing stops the drawing.
TEST_F(LoadDiagramTest, WeepingLineDecidesWhetherToDraw) {
  EnterSieveTray();
  Enter(Var::Ho, "");
  env.resultsValid = true;
  EXPECT_TRUE(ComputeLoadDiagramLines(env, data));
  Enter(Var::TT, "");
  env.resultsValid = true;
  for (Var v : {Var::OsU, Var::OsD, Var::Fall})
    Enter(v, "150");  // limits of an earlier case
  EXPECT_FALSE(ComputeLoadDiagramLines(env, data));
  for (Var v : {Var::OsU, Var::OsD, Var::Fall})
    EXPECT_EQ(F(v).Text(), "") << Variable(v).stem;
}

TEST_F(LoadDiagramTest, SieveCaseAfterThePass) {
  EnterSieveCase();
  Pass();
  ASSERT_TRUE(env.resultsValid);
  ASSERT_TRUE(ComputeLoadDiagramLines(env, data));
  LoadDiagramPlot plot = PlanLoadDiagram(env, data);

  EXPECT_EQ(plot.title, "筛板-负荷性能图");
  const int k = data.weepPointIndex;
  ASSERT_GE(k, 0);
  // The flooding vertex sits at the design liquid load, though it was computed at the grid's.
  EXPECT_DOUBLE_EQ(plot.flood[static_cast<size_t>(k)].L, 3600 * SI(Var::Ls));
  for (int i = 0; i < kDiagramGridPoints; ++i)
    EXPECT_GT(plot.flood[static_cast<size_t>(i)].V, plot.weep[static_cast<size_t>(i)].V) << i;
  EXPECT_DOUBLE_EQ(plot.xStep, (data[20] - data[0]) / 20);
  EXPECT_DOUBLE_EQ(plot.xMax, data[20] + 0.05 * (data[20] - data[0]));
  EXPECT_DOUBLE_EQ(plot.entrainmentLabel.V, plot.entrainment(data[4]));

  for (Var v : {Var::OsU, Var::OsD, Var::Fall, Var::FaF})
    EXPECT_EQ(F(v).Color(), clSilver) << F(v).Name();
  double ratio = data[kWeepVapour + k] / 3600 / SI(Var::Vs);
  EXPECT_NEAR(10 * ratio * ratio, SI(Var::Fall), 1e-9);
  EXPECT_LE(plot.operating.lower.V, plot.operating.design.V);
  EXPECT_GE(plot.operating.upper.V, plot.operating.design.V);
}

}  // namespace
}  // namespace kolvane::test
