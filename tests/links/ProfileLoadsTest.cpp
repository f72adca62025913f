// The five values taken straight from a profile column.
#include <gtest/gtest.h>

#include "links/ProfileLoads.h"

namespace kolvane::links {
namespace {

// Stages 3 and 4 share the largest vapour and liquid flows of the trays; the condenser and the
// reboiler carry more than any tray.
ProfileColumn Column(bool condenser, bool reboiler) {
  std::string text = std::string("# condenser: ") + (condenser ? "yes" : "no") +
                     "\n# reboiler: " + (reboiler ? "yes" : "no") +
                     "\nstage,L[kg/s],V[kg/s],rhoL[kg/m3],rhoV[kg/m3],sigmaL[N/m]\n"
                     "1,50,0,501,,0.011\n"
                     "2,4,10,502,2.2,0.012\n"
                     "3,6,12,503,2.3,0.013\n"
                     "4,6,12,504,2.4,0.014\n"
                     "5,30,20,505,2.5,0.015\n";
  return ParseTrayProfile(text, "t.csv").columns[0];
}

TEST(ProfileLoadsTest, TakesTheStagesAsTheLinksDo) {
  struct Row {
    const char* what;
    bool condenser, reboiler;
    std::optional<int> stage;
    StageLoads expected;
  };
  const Row rows[] = {
      {"auto over the trays: the upper of equal maxima",
       true,
       true,
       std::nullopt,
       {3, 3, 12, 2.3, 6, 503, 0.013}},
      {"auto with no condenser or reboiler takes the ends too",
       false,
       false,
       std::nullopt,
       {5, 1, 20, 2.5, 50, 501, 0.011}},
      {"a specified stage, even the reboiler", true, true, 5, {5, 5, 20, 2.5, 30, 505, 0.015}},
      {"a stage without vapour gives zero vapour values",
       true,
       true,
       1,
       {1, 1, 0, 0, 50, 501, 0.011}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    StageLoads got = LoadsFromProfile(Column(r.condenser, r.reboiler), r.stage);
    EXPECT_EQ(got.vapourStage, r.expected.vapourStage);
    EXPECT_EQ(got.liquidStage, r.expected.liquidStage);
    EXPECT_EQ(got.WvD, r.expected.WvD);
    EXPECT_EQ(got.DenvD, r.expected.DenvD);
    EXPECT_EQ(got.WlD, r.expected.WlD);
    EXPECT_EQ(got.DenlD, r.expected.DenlD);
    EXPECT_EQ(got.SlD, r.expected.SlD);
  }
}

TEST(ProfileLoadsTest, NoFlowOnAnyTrayGivesZeros) {
  ProfileColumn column =
      ParseTrayProfile("# condenser: yes\nstage,L[kg/s],V[kg/s]\n1,0,0\n2,0,0\n", "dry.csv")
          .columns[0];
  StageLoads got = LoadsFromProfile(column, std::nullopt);
  EXPECT_EQ(got.vapourStage, 0);
  EXPECT_EQ(got.liquidStage, 0);
  EXPECT_EQ(got.WvD + got.DenvD + got.WlD + got.DenlD + got.SlD, 0);
}

TEST(ProfileLoadsTest, AStageTheColumnLacksIsRefused) {
  EXPECT_THROW(LoadsFromProfile(Column(true, true), 9), ProfileError);
}

}  // namespace
}  // namespace kolvane::links
