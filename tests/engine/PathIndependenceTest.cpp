// Results that do not depend on the order of typing: every reference case and the textbook case
// are typed in random orders with a pass after each field, as a user tabbing through, and must
// settle where the same inputs entered at once settle; an input jumped to an absurd value and
// back must leave the case as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/Numbers.h"
#include "core/SmithCorrelation.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/CaseChecks.h"
#include "tests/support/TypedCases.h"

namespace kolvane::test {
namespace {

std::vector<TypedCase> Cases() {
  std::vector<TypedCase> cases = ReferenceTypedCases();
  // The textbook sieve tray, in SI: 1.804 m3/s of vapour at 2.88 kg/m3 over 0.00049 m3/s of
  // liquid at 850.19 kg/m3 and 20.67 dyne/cm; 5 mm holes at 15 mm in 3 mm plate.
  cases.push_back({"textbook",
                   0,
                   0,
                   0,
                   {{Var::Denv, "2.88"},
                    {Var::Vs, "1.804"},
                    {Var::kb, "0.6"},
                    {Var::Denl, "850.19"},
                    {Var::Sl, "0.02067"},
                    {Var::Ls, "0.00049"},
                    {Var::HT, "0.45"},
                    {Var::DCN, "1"},
                    {Var::Ws, "0.07"},
                    {Var::Wc, "0.05"},
                    {Var::kf, "75"},
                    {Var::kwd, "70"},
                    {Var::Hw, "0.05"},
                    {Var::Hn, "0"},
                    {Var::Ho, "0.025"},
                    {Var::Do, "0.005"},
                    {Var::TT, "0.003"},
                    {Var::t, "0.015"}}});
  return cases;
}

// A headless window with the built-in capacity-factor correlation, whose request cache is part
// of what a typing order could leave behind.
struct Window : CaseOnForm<SmithCapacityFactor> {
  Window() { UpdateTrayControls(env); }

  // Leaving a field: whatever the pass says, the user goes on.
  void Leave() {
    try {
      Pass();
    } catch (const std::exception&) {
    }
  }
  void Settle() {
    for (int i = 0; i < 10; ++i) {
      std::vector<std::string> before = Texts();
      Leave();
      if (Texts() == before) break;
    }
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const VariableDef& def : Variables())
      texts.push_back(form.Field(def.var).Text());
    return texts;
  }
  void ChooseLists(const TypedCase& c) {
    form.TrayType().SetItemIndex(c.trayType);
    form.Arrangement().SetItemIndex(c.arrangement);
    form.ValveWeight().SetItemIndex(c.valveWeight);
  }
};

// The same inputs entered at once, then passes until the case settles.
void EnterAtOnce(Window& w, const TypedCase& c) {
  w.ChooseLists(c);
  for (const auto& [v, text] : c.inputs)
    w.form.Field(v).SetText(text);
  w.Settle();
}

void ExpectSameCase(const Window& actual, const Window& expected, const std::string& path,
                    bool disabledTexts = true) {
  test::ExpectSameCase(actual.form, actual.env.status, expected.form, expected.env.status, path,
                       disabledTexts);
}

void ExpectRelationsHold(const Window& w, const std::string& path) {
  test::ExpectRelationsHold(w.form, w.env.status, path);
}

class PathIndependence : public ::testing::TestWithParam<TypedCase> {};

TEST_P(PathIndependence, AnyTypingOrderSettlesWhereEnteringAtOnceDoes) {
  const TypedCase& c = GetParam();
  Window atOnce;
  EnterAtOnce(atOnce, c);
  ASSERT_EQ(atOnce.env.status.outcome, PassOutcome::Succeeded) << c.name;
  std::mt19937 random(20261213);
  // The case's own order first (for the textbook case the window's), then 20 random ones.
  for (int order = 0; order <= 20; ++order) {
    std::vector<std::pair<Var, std::string>> inputs = c.inputs;
    if (order > 0) std::shuffle(inputs.begin(), inputs.end(), random);
    // The tray type is picked at some point of the typing, as a list choice runs its passes.
    size_t pickAt = std::uniform_int_distribution<size_t>(0, inputs.size())(random);
    Window typed;
    for (size_t i = 0; i <= inputs.size(); ++i) {
      if (i == pickAt) {
        typed.form.Arrangement().SetItemIndex(c.arrangement);
        typed.form.ValveWeight().SetItemIndex(c.valveWeight);
        typed.form.TrayType().SetItemIndex(c.trayType);
        try {
          typed.form.SetRecalcPending(true);
          doDExit(typed.env, &typed.form.TrayType());
        } catch (const std::exception&) {
        }
      }
      if (i == inputs.size()) break;
      typed.form.Field(inputs[i].first).SetText(inputs[i].second);
      typed.Leave();
    }
    typed.Settle();
    ExpectSameCase(typed, atOnce, c.name + ", order " + std::to_string(order));
    ExpectRelationsHold(typed, c.name + ", order " + std::to_string(order));
  }
}

TEST_P(PathIndependence, AnInputJumpedFarAndBackLeavesTheCaseAsItWas) {
  const TypedCase& c = GetParam();
  Window fresh;
  EnterAtOnce(fresh, c);
  for (const auto& [v, text] : c.inputs) {
    // Absurd values, a typo that is no number, and the field cleared.
    for (const char* absurd : {"1e30", "1e-30", "0", "4S0", ""}) {
      Window w;
      EnterAtOnce(w, c);
      w.form.Field(v).SetText(absurd);
      w.Leave();
      // What a pass that succeeds on the absurd value shows holds as well.
      ExpectRelationsHold(w, c.name + ", " + std::string(Variable(v).stem) + " = " + absurd);
      w.form.Field(v).SetText(text);
      w.Settle();
      ExpectSameCase(w, fresh,
                     c.name + ", " + std::string(Variable(v).stem) + " = " + absurd + " and back");
    }
  }
}

// Another tray type tried and the case's own chosen again: the fields the other type enabled or
// filled must leave nothing behind.
TEST_P(PathIndependence, ATrayTypeSwitchedAwayAndBackLeavesTheCaseAsItWas) {
  const TypedCase& c = GetParam();
  Window fresh;
  EnterAtOnce(fresh, c);
  auto choose = [](Window& w, int type) {
    w.form.TrayType().SetItemIndex(type);
    try {
      w.form.SetRecalcPending(true);
      doDExit(w.env, &w.form.TrayType());
    } catch (const std::exception&) {
    }
  };
  for (int other = kSieve; other <= kAdv; ++other) {
    if (other == c.trayType) continue;
    Window w;
    EnterAtOnce(w, c);
    choose(w, other);
    w.Settle();
    ExpectRelationsHold(w, c.name + ", tray type " + std::to_string(other));
    choose(w, c.trayType);
    w.Settle();
    // The guided sieve's default guide-hole ratio stays in its field, disabled, for when it is
    // chosen again.
    ExpectSameCase(w, fresh, c.name + ", tray type " + std::to_string(other) + " and back", false);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PathIndependence, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kolvane::test
