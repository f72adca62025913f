// Specify and round the diameter; the four pickers.
#include "core/DiameterTools.h"

#include <gtest/gtest.h>

#include "core/RelationSolver.h"
#include "tests/engine/EngineFixture.h"

namespace kolvane::test {
namespace {

// Enters the sieve case and runs two passes, so the tool tests start from a diameter the passes
// computed; RoundDiameterRatesAtTheRoundedDiameter expects it to be 1.158 m.
struct ToolsFixture : EngineFixture {
  void SettledSieveCase() {
    EnterSieveCase();
    Pass();
    Pass();
  }
};

TEST_F(ToolsFixture, RoundDiameterToTheSettingsStep) {
  struct Case {
    double D, D0;
  };
  // Worked rounding cases: 1.63 and 1.65 both go to 1.6 while 1.75 goes up to 1.8, 0.48 becomes
  // 0.5, 0.05 stays, and 6.1 becomes 6.0.
  for (Case c : {Case{1.63, 1.6}, Case{1.65, 1.6}, Case{1.75, 1.8}, Case{0.48, 0.5},
                 Case{0.05, 0.05}, Case{6.1, 6.0}}) {
    SCOPED_TRACE(c.D);
    F(Var::D).SetValueSI(c.D);  // an entered diameter: the iteration stops at once
    host.boxes.clear();
    MURD0Click(env);
    EXPECT_NEAR(SI(Var::D0), c.D0, 1e-12);
  }
}

// A fresh fixture has no diameter, so the tool throws EConvertError before it writes any rounded
// value.
TEST_F(ToolsFixture, RoundDiameterWithoutDiameterWritesNothing) {
  EXPECT_THROW(MURD0Click(env), EConvertError);
  EXPECT_EQ(F(Var::D0).Text(), "");
}

// A round target and one 0.4 mm off it are both written into D exactly as typed, rated by a pass,
// and show no message box.
TEST_F(ToolsFixture, SpecifyDiameterRatesAtExactlyTheTarget) {
  SettledSieveCase();
  double D = SI(Var::D);
  for (const char* D0 : {"1.3", "1.3004"}) {
    SCOPED_TRACE(D0);
    Enter(Var::D0, D0);
    MUD0Click(env);
    EXPECT_EQ(F(Var::D).Text(), D0);  // not the nearest whole millimetre
    EXPECT_LT(SI(Var::kf), 70);       // a wider column runs further from flooding
    EXPECT_EQ(F(Var::kf).Color(), RelationColor(5));
  }
  EXPECT_NE(D, SI(Var::D));
  EXPECT_TRUE(host.boxes.empty());
}

// With the target already equal to D, only one pass runs; a pass calls onProcessMessages twice,
// hence the count of 2.
TEST_F(ToolsFixture, SpecifyDiameterAlreadyMetRunsOnePass) {
  SettledSieveCase();
  F(Var::D0).SetText(F(Var::D).Text());
  int passes = 0;
  host.onProcessMessages = [&] { ++passes; };
  MUD0Click(env);
  EXPECT_EQ(passes, 2);  // one pass lets events through twice
}

// The settled 1.158 m rounds to 1.2 m under the settings step, and the pass then rates the tray at
// 1.2 m.
TEST_F(ToolsFixture, RoundDiameterRatesAtTheRoundedDiameter) {
  SettledSieveCase();
  ASSERT_EQ(SI(Var::D), 1.158);
  MURD0Click(env);
  EXPECT_EQ(SI(Var::D0), 1.2);
  EXPECT_EQ(SI(Var::D), 1.2);
  EXPECT_EQ(F(Var::kf).Color(), RelationColor(5));
}

// The scripted answer "4" is taken from the items 1, 2 and 4; four passes enable the off-centre
// downcomer fields.
TEST_F(ToolsFixture, PassesPickerWritesTheTextAndRunsThePass) {
  SettledSieveCase();
  host.pickAnswers.push_back("4");
  SBPtClick(env);
  ASSERT_EQ(host.picks.size(), 1u);
  EXPECT_EQ(host.picks[0].title, "Kolvane 参数选择");
  EXPECT_EQ(host.picks[0].prompt, "选择流型：");
  EXPECT_EQ(host.picks[0].items, (std::vector<std::string>{"1", "2", "4"}));
  EXPECT_EQ(host.picks[0].start, "1");
  EXPECT_EQ(F(Var::DCN).Text(), "4");
  EXPECT_TRUE(F(Var::Wd1).Enabled());
  EXPECT_TRUE(F(Var::l1).Enabled());
}

TEST_F(ToolsFixture, CancelledPickerKeepsTheTextAndStillRunsThePass) {
  SettledSieveCase();
  form.TrayType().SetItemIndex(2);
  Enter(Var::Do, "0.039");
  Enter(Var::t, "0.08");
  // An empty answer is a cancel: t keeps 0.08, shown to the picker in millimetres as "80".
  host.pickAnswers.push_back(std::nullopt);
  SBtClick(env);
  EXPECT_EQ(host.picks[0].start, "80");
  EXPECT_EQ(F(Var::t).Text(), "0.08");
  EXPECT_EQ(Messages().front(), "计算开始...");
}

TEST_F(ToolsFixture, PickerStartTexts) {
  form.TrayType().SetItemIndex(2);
  UpdateTrayControls(env);
  SBtClick(env);
  EXPECT_EQ(host.picks.back().start, "75");
  EXPECT_EQ(host.picks.back().prompt, "选择孔（浮阀）间距(mm)：");
  F(Var::Do).SetText("");
  SBDClick(env);
  EXPECT_EQ(host.picks.back().prompt, "选择F1浮阀孔尺寸(mm)：");
  EXPECT_EQ(host.picks.back().start, "39");
  form.TrayType().SetItemIndex(1);
  UpdateTrayControls(env);
  SBF1Click(env);
  EXPECT_EQ(host.picks.back().start, "10");
  EXPECT_EQ(host.picks.back().items.size(), 16u);
  EXPECT_EQ(host.picks.back().items.back(), "20");
}

// Pickers list millimetres and write metres: "30" becomes 0.03 and "125" becomes 0.125.
TEST_F(ToolsFixture, PickedValuesAreWrittenInSI) {
  form.TrayType().SetItemIndex(3);
  UpdateTrayControls(env);
  host.pickAnswers = {std::string("30"), std::string("125")};
  SBDClick(env);
  EXPECT_EQ(F(Var::Do).Text(), "0.03");
  SBtClick(env);
  EXPECT_EQ(F(Var::t).Text(), "0.125");
  EXPECT_EQ(host.picks[0].items, (std::vector<std::string>{"20", "30", "50"}));
}

TEST_F(ToolsFixture, PickersOfOtherTrayTypesDoNothing) {
  form.TrayType().SetItemIndex(4);  // slant hole: no hole-size, pitch or guided-hole picker
  SBDClick(env);
  SBtClick(env);
  SBF1Click(env);
  EXPECT_TRUE(host.picks.empty());
  // No picker opens, but each click still marks a recalculation as pending.
  EXPECT_TRUE(form.RecalcPending());
}

// A typed "7S" throws EConvertError, and t keeps the 0.075 the tray type's controls wrote.
TEST_F(ToolsFixture, APickedTextThatIsNoNumberWritesNothing) {
  form.TrayType().SetItemIndex(2);
  UpdateTrayControls(env);
  host.pickAnswers.push_back("7S");
  EXPECT_THROW(SBtClick(env), EConvertError);
  EXPECT_EQ(F(Var::t).Text(), "0.075");
}

}  // namespace
}  // namespace kolvane::test
