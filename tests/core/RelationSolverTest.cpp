#include "core/RelationSolver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Errors.h"
#include "core/KolvaneForm.h"
#include "tests/support/ScriptedHost.h"

namespace kolvane {
namespace {

// Relation 1 of the pass: Wv = Vs * Denv.
double MassFlowResidual(const double* m) {
  return m[0] - m[1] * m[2];
}

struct MassFlowRelation : ::testing::Test {
  KolvaneForm form;
  test::ScriptedHost host;
  TEditD& wv = form.Field(Var::Wv);
  TEditD& vs = form.Field(Var::Vs);
  TEditD& denv = form.Field(Var::Denv);
  TColor red = RelationColor(1);

  TEditD* Solve() { return SolveRelation({&wv, &vs, &denv}, red, MassFlowResidual, host); }
};

TEST_F(MassFlowRelation, SolvesTheOneOpenMember) {
  denv.SetText("2.5");
  wv.SetText("10");
  EXPECT_EQ(Solve(), &vs);
  EXPECT_NEAR(vs.ValueSI(), 4, 1e-8);
  EXPECT_EQ(vs.Color(), red);
  EXPECT_TRUE(vs.ReadOnly());
  EXPECT_EQ(vs.Cursor(), CursorShape::NotAllowed);
  EXPECT_EQ(Solve(), nullptr);  // settled: nothing more to write
}

TEST_F(MassFlowRelation, FollowsAChangedInputAndKeepsItsColour) {
  denv.SetText("2.5");
  wv.SetText("10");
  Solve();
  wv.SetText("20");
  EXPECT_EQ(Solve(), &vs);
  EXPECT_NEAR(vs.ValueSI(), 8, 1e-8);
  EXPECT_EQ(vs.Color(), red);
}

TEST_F(MassFlowRelation, WithdrawsItsMemberWhenAnInputIsEmptied) {
  denv.SetText("2.5");
  wv.SetText("10");
  Solve();
  denv.SetText("");
  EXPECT_EQ(Solve(), &vs);  // the caller restarts
  EXPECT_EQ(vs.Text(), "");
  EXPECT_EQ(vs.Color(), clWindow);
  EXPECT_FALSE(vs.ReadOnly());
  EXPECT_EQ(vs.Cursor(), CursorShape::Default);
  EXPECT_EQ(Solve(), nullptr);  // two open members now
}

TEST_F(MassFlowRelation, AMustMemberWaitsForTheUser) {
  vs.SetText("4");
  wv.SetText("10");
  ASSERT_FALSE(denv.MyResolved());
  EXPECT_EQ(Solve(), nullptr);
  EXPECT_EQ(denv.Text(), "");
}

TEST_F(MassFlowRelation, AllInputsAreNeverChecked) {
  vs.SetText("4");
  wv.SetText("999");
  denv.SetText("2.5");
  EXPECT_EQ(Solve(), nullptr);
  EXPECT_EQ(wv.Text(), "999");
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MassFlowRelation, ChangesWithinTheToleranceAreNoChange) {
  denv.SetText("2.5");
  wv.SetText("10");
  Solve();
  std::string before = vs.Text();
  wv.SetText("10.000001");  // 1e-7 relative
  EXPECT_EQ(Solve(), nullptr);
  EXPECT_EQ(vs.Text(), before);
  // An input that agrees with what would be computed stays an input.
  EXPECT_EQ(SetComputed(wv, red, 2e-6, 10.0000011), nullptr);
  EXPECT_EQ(wv.Color(), clWindow);
}

TEST_F(MassFlowRelation, DivisionByZeroWarnsChangesNothingAndGoesOn) {
  // Solving Vs = Wv / Denv with Denv = 0: the residual no longer depends on Vs.
  auto divide = [](const double* m) { return m[1] - m[0] / m[2]; };
  denv.SetText("0");
  wv.SetText("10");
  EXPECT_THROW(SolveRelation({&wv, &vs, &denv}, red, divide, host), EMathError);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "发现错误，可能是输入数据错误！");
  EXPECT_EQ(host.boxes[0].icon, MsgIcon::Warning);
  EXPECT_EQ(host.boxes[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(vs.Text(), "");
  EXPECT_EQ(vs.Color(), clWindow);
}

TEST_F(MassFlowRelation, NonNumericInputWarnsAndRaisesTheConversionError) {
  denv.SetText("2,5");
  wv.SetText("10");
  EXPECT_THROW(Solve(), EConvertError);
  EXPECT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(vs.Text(), "");
}

TEST(SecantSolve, NonFiniteResidualEndsWithAnErrorNotAHang) {
  struct Case {
    const char* what;
    double (*residual)(const double*);
  };
  const Case cases[] = {
      {"nan", [](const double* m) { return std::sqrt(m[0] - 10) - 1; }},
      {"inf", [](const double* m) { return 1 / (m[0] - m[0]); }},
      {"overflow", [](const double* m) { return std::exp(m[0] * 1e6); }},
  };
  for (const auto& c : cases) {
    WorkVector work{};
    EXPECT_THROW(SecantSolve(work, 0, c.residual, kSolverStep, kSolverStart), EMathError) << c.what;
  }
}

TEST(SecantSolve, EndsOnAZeroStartAndOnAFlatResidual) {
  WorkVector work{};
  auto linear = [](const double* m) { return m[0] - 3; };
  EXPECT_EQ(SecantSolve(work, 0, linear, kSolverStep, 0), 0);  // zero stays zero
  EXPECT_NEAR(SecantSolve(work, 0, linear, kSolverStep, kSolverStart), 3, 1e-8);
  auto flat = [](const double*) { return 1.0; };
  EXPECT_EQ(SecantSolve(work, 0, flat, kSolverStep, 5), 5);
}

TEST(SecantSolve, WorksOnACopyOfTheVector) {
  WorkVector work{};
  work[1] = 2;
  auto r = [](const double* m) { return m[0] * m[1] - 8; };
  EXPECT_NEAR(SecantSolve(work, 0, r, kSolverStep, kSolverStart), 4, 1e-8);
  EXPECT_EQ(work[0], 0);
}

TEST(SetComputed, RefusesValuesThatAreNotNumbers) {
  TEditD f("XD");
  EXPECT_THROW(SetComputed(f, clSilver, 1e-6, std::nan("")), EMathError);
  EXPECT_THROW(SetComputed(f, clSilver, 1e-6, HUGE_VAL), EMathError);
  EXPECT_EQ(f.Text(), "");
}

TEST(SetComputed, ZeroOldValueUsesTheAbsoluteChange) {
  TEditD f("XD");
  f.SetText("0");
  EXPECT_EQ(SetComputed(f, clSilver, 1e-6, 1e-7), nullptr);
  EXPECT_EQ(SetComputed(f, clSilver, 1e-6, 1e-5), &f);
  EXPECT_EQ(f.Color(), clSilver);
}

TEST(ClearComputed, LeavesAnEmptyInputAlone) {
  TEditD f("XD");
  EXPECT_EQ(ClearComputed(f), nullptr);
  f.SetText(" ");
  EXPECT_EQ(ClearComputed(f), &f);
  EXPECT_EQ(f.Text(), "");
}

TEST(AllFilled, BlanksCountAsFilled) {
  TEditD a("AD"), b("BD");
  a.SetText(" ");
  b.SetText("1");
  EXPECT_TRUE(AllFilled({&a, &b}));
  b.SetText("");
  EXPECT_FALSE(AllFilled({&a, &b}));
}

}  // namespace
}  // namespace kolvane
