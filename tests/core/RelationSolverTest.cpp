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

  TEditD* Solve() {
    return SolveRelation({&wv, &vs, &denv}, red, MassFlowResidual, "Wv = Vs × Denv");
  }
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

// A change within the tolerance starts nothing over, but the member the relation computed takes
// the new value: its last digits must not be left to an earlier input.
TEST_F(MassFlowRelation, ChangesWithinTheToleranceAreNoChange) {
  denv.SetText("2.5");
  wv.SetText("10");
  Solve();
  wv.SetText("10.000001");  // 1e-7 relative
  EXPECT_EQ(Solve(), nullptr);
  EXPECT_EQ(vs.Text(), "4.0000004");
  // An input that agrees with what would be computed stays an input.
  EXPECT_EQ(SetComputed(wv, red, 2e-6, 10.0000011), nullptr);
  EXPECT_EQ(wv.Color(), clWindow);
}

// One error that names the field, its relation and the input at fault, instead of a warning
// box and an error that name nothing.
TEST_F(MassFlowRelation, AnUnsolvableMemberIsNamedWithItsRelationAndTheInputAtFault) {
  // Solving Vs = Wv / Denv with Denv = 0: the residual no longer depends on Vs.
  auto divide = [](const double* m) { return m[1] - m[0] / m[2]; };
  denv.SetText("0");
  wv.SetText("10");
  try {
    SolveRelation({&wv, &vs, &denv}, red, divide, "Wv = Vs × Denv");
    ADD_FAILURE() << "no error";
  } catch (const EMathError& e) {
    std::string text = e.what();
    EXPECT_NE(text.find("发现错误，可能是输入数据错误！"), std::string::npos) << text;
    EXPECT_NE(text.find("VsD"), std::string::npos) << text;
    EXPECT_NE(text.find("Wv = Vs × Denv"), std::string::npos) << text;
    EXPECT_NE(text.find("DenvD = 0"), std::string::npos) << text;
  }
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(vs.Text(), "");
  EXPECT_EQ(vs.Color(), clWindow);
}

TEST_F(MassFlowRelation, NonNumericInputIsNamed) {
  denv.SetText("2,5");
  wv.SetText("10");
  try {
    Solve();
    ADD_FAILURE() << "no error";
  } catch (const EMathError& e) {
    EXPECT_NE(std::string(e.what()).find("DenvD 的内容 '2,5' 不是数字"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(vs.Text(), "");
}

// A member computed earlier is never left with its old value when the relation cannot be
// solved any more.
TEST_F(MassFlowRelation, AComputedMemberThatCannotBeSolvedIsEmptied) {
  auto noRoot = [](const double* m) { return m[0] * m[0] + m[1] * m[2] + 1; };
  vs.SetText("2");
  denv.SetText("3");
  SetComputed(wv, red, 2e-6, 5);
  EXPECT_THROW(SolveRelation({&wv, &vs, &denv}, red, noRoot), EMathError);
  EXPECT_EQ(wv.Text(), "");
}

// A jump of many decades in one member: the secant, started from the member's old value, stalls
// because the old value vanishes against the other terms; the relation must hold all the same.
TEST(SolveRelation, HoldsAfterAJumpOfManyDecades) {
  struct Case {
    const char* what;
    double stale;  // the owned member's value before the jump
    double vs;     // the new volume flow
  };
  const Case cases[] = {
      {"back from 1e30", 1.206299e-28, 0.9},
      {"up to 1e30", 0.0372, 1e30 / 3600},
      {"down to 1e-30", 0.0372, 1e-30},
      {"a tiny stale value", 1e-300, 0.9},
      {"a root near the top of the range", 0.0372, 1e-290},
  };
  for (const Case& c : cases) {
    KolvaneForm form;
    TEditD& ls = form.Field(Var::Ls);
    TEditD& vs = form.Field(Var::Vs);
    TEditD& denl = form.Field(Var::Denl);
    TEditD& denv = form.Field(Var::Denv);
    TEditD& flv = form.Field(Var::Flv);
    ls.SetText("0.002");
    denl.SetText("800");
    denv.SetText("2.85");
    vs.SetValueSI(c.vs);
    TColor teal = RelationColor(3);
    SetComputed(flv, teal, 2e-6, c.stale);
    auto residual = [](const double* x) { return std::sqrt(x[2] / x[3]) * (x[0] / x[1]) - x[4]; };
    SolveRelation({&ls, &vs, &denl, &denv, &flv}, teal, residual);
    double expected = std::sqrt(800 / 2.85) * (0.002 / c.vs);
    EXPECT_NEAR(flv.ValueSI(), expected, 1e-9 * expected) << c.what;
    EXPECT_EQ(flv.Color(), teal) << c.what;
  }
}

// Where the secant converges, its result is kept to the last bit.
TEST(SolveRelation, KeepsTheSecantsResultWhereItConverges) {
  auto diameter = [](const double* x) {
    return std::sqrt(4 * x[0] / 3.14159265358979323846 / x[1] / (1 - 0.01 * x[2])) - x[3];
  };
  KolvaneForm form;
  TEditD& vs = form.Field(Var::Vs);
  TEditD& ur = form.Field(Var::Ur);
  TEditD& kfa = form.Field(Var::kfa);
  TEditD& d = form.Field(Var::D);
  vs.SetText("0.9");
  ur.SetText("0.93");
  kfa.SetText("8.8");
  SolveRelation({&vs, &ur, &kfa, &d}, RelationColor(6), diameter);
  WorkVector work{0.9, 0.93, 8.8};
  double secant = SecantSolve(work, 3, diameter, kSolverStep, kSolverStart);
  EXPECT_EQ(d.Text(), FormatStored(secant));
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
