// Results that do not depend on the order of typing: every reference case and the textbook case
// are typed in random orders with a pass after each field, as a user tabbing through, and must
// settle where the same inputs entered at once settle; an input jumped to an absurd value and
// back must leave the case as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "core/Numbers.h"
#include "core/Relations.h"
#include "core/SmithCorrelation.h"
#include "tests/engine/EngineFixture.h"

namespace kolvane::test {
namespace {

struct TypedCase {
  std::string name;
  int trayType = 0;
  int arrangement = 0;
  int valveWeight = 0;
  std::vector<std::pair<Var, std::string>> inputs;  // SI texts
};

void PrintTo(const TypedCase& c, std::ostream* os) {
  *os << c.name;
}

Var VarOf(const std::string& stem) {
  for (const VariableDef& def : Variables())
    if (def.stem == stem) return def.var;
  throw std::invalid_argument(stem);
}

std::vector<TypedCase> Cases() {
  std::vector<TypedCase> cases;
  std::ifstream in(std::string(KOLVANE_TEST_DATA) + "/../reference/expected.json");
  const nlohmann::json reference = nlohmann::json::parse(in);
  for (const auto& [name, c] : reference.items()) {
    TypedCase t{name, c.at("tray_type"), c.at("arrangement"), c.at("valve_weight"), {}};
    for (const auto& [stem, text] : c.at("inputs").items())
      t.inputs.emplace_back(VarOf(stem), text.get<std::string>());
    cases.push_back(std::move(t));
  }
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

// Results agree to within the write tolerances of the passes (1e-6 relative, 1e-4 for three
// fields) and the capacity factor's request cache, which may leave the last digits to the path.
// A disabled field enters no calculation; a text another tray type left in it may count or not.
void ExpectSameCase(const Window& actual, const Window& expected, const std::string& path,
                    bool disabledTexts = true) {
  EXPECT_EQ(actual.env.status.outcome, expected.env.status.outcome) << path;
  for (const VariableDef& def : Variables()) {
    const TEditD& a = actual.form.Field(def.var);
    const TEditD& e = expected.form.Field(def.var);
    EXPECT_EQ(a.Color(), e.Color()) << path << ": " << def.stem;
    EXPECT_EQ(a.Enabled(), e.Enabled()) << path << ": " << def.stem;
    if (!disabledTexts && !a.Enabled() && !e.Enabled()) continue;
    if (a.Text() == e.Text()) continue;
    // The residence time, head loss and backup are written only when they move by 1e-4. The
    // capacity factor is asked again only when spacing less head and flow parameter move by
    // 1e-5 in sum, which leaves the flooding velocity and the velocity from it some 3e-5 to the
    // path.
    double tolerance = 2e-5;
    if (def.var == Var::Tao || def.var == Var::Hr || def.var == Var::Hdf) tolerance = 1.0001e-4;
    if (def.var == Var::Uf || def.var == Var::Ur) tolerance = 5e-5;
    auto x = TryParseNumber(a.Text()), y = TryParseNumber(e.Text());
    if (x && y && std::fabs(*x - *y) <= tolerance * std::max(std::fabs(*y), 1e-12)) continue;
    ADD_FAILURE() << path << ": " << def.stem << " is " << a.Text() << " where entering at once "
                  << "gives " << e.Text();
  }
}

// Every relation the window shows as solved (a member in its colour) holds among the numbers on
// the form, to the passes' write tolerance; the diameter is rounded to whole millimetres after
// relation 6 solves it.
void ExpectRelationsHold(const Window& w, const std::string& path) {
  if (w.env.status.outcome != PassOutcome::Succeeded) return;
  const KolvaneForm& form = w.form;
  struct Relation {
    int number;
    std::vector<Var> members;
    Var checked;  // compared with what the others give
    std::function<double(const std::function<double(Var)>&)> value;
    double absolute;  // SI, on top of the relative tolerance
  };
  const Relation relations[] = {
      {1,
       {Var::Vs, Var::Denv, Var::Wv},
       Var::Wv,
       [](auto x) { return x(Var::Vs) * x(Var::Denv); },
       0},
      {2,
       {Var::Ls, Var::Denl, Var::Wl},
       Var::Wl,
       [](auto x) { return x(Var::Ls) * x(Var::Denl); },
       0},
      {3,
       {Var::Ls, Var::Vs, Var::Denl, Var::Denv, Var::Flv},
       Var::Flv,
       [](auto x) { return x(Var::Ls) / x(Var::Vs) * std::sqrt(x(Var::Denl) / x(Var::Denv)); },
       0},
      {4,
       {Var::DCN, Var::kwd, Var::kfa},
       Var::kfa,
       [](auto x) { return 100 * x(Var::DCN) * ChordTerm(x(Var::kwd) / 100) / kPi; },
       0},
      {5,
       {Var::kf, Var::Uf, Var::Ur},
       Var::Ur,
       [](auto x) { return x(Var::kf) / 100 * x(Var::Uf); },
       0},
      {6,
       {Var::Vs, Var::Ur, Var::kfa, Var::D},
       Var::D,
       [](auto x) {
         return std::sqrt(4 * x(Var::Vs) / (kPi * x(Var::Ur) * (1 - x(Var::kfa) / 100)));
       },
       0.0005},
      {7, {Var::ktd, Var::Do, Var::t}, Var::t, [](auto x) { return x(Var::ktd) * x(Var::Do); }, 0},
  };
  auto si = [&form](Var v) { return form.Field(v).ValueSI(); };
  for (const Relation& r : relations) {
    bool solved = false, filled = true;
    for (Var v : r.members) {
      const TEditD& f = form.Field(v);
      filled = filled && f.Enabled() && f.HoldsNumber();
      solved = solved || f.Color() == RelationColor(r.number);
    }
    if (!solved || !filled) continue;
    const double expected = r.value(si), actual = si(r.checked);
    EXPECT_NEAR(actual, expected, r.absolute + 1e-5 * std::fabs(expected))
        << path << ": relation " << r.number << " shown as solved does not hold";
  }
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
