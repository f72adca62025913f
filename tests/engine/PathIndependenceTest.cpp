// Results that do not depend on the order of typing, to the last digit: every reference case and
// the textbook case are typed in random orders with a pass after each field, as a user tabbing
// through, and must settle where the same inputs entered at once settle, every field's text the
// same; an input typed at another value first, or jumped to an absurd one, and back must leave
// the case as it was.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include "core/Numbers.h"
#include "core/RelationSolver.h"
#include "core/SmithCorrelation.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/TypingWindow.h"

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

// A window with the built-in capacity-factor correlation.
using Window = TypingWindow<SmithCapacityFactor>;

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

// Each input typed at a nearby value first, as a user trying a design does, then its own: the
// case must be as it was to the last digit. A capacity factor kept for arguments near the new
// ones, or a value kept within a write tolerance, would leave the digits of the first value.
TEST_P(PathIndependence, AnInputTypedAtAnotherValueFirstLeavesTheCaseAsItWas) {
  const TypedCase& c = GetParam();
  Window fresh;
  EnterAtOnce(fresh, c);
  for (const auto& [v, text] : c.inputs) {
    const double value = TryParseNumber(text).value_or(0);
    if (value == 0) continue;
    for (double factor : {0.9, 1.0001, 1.25}) {
      // Another number of passes is another tray, whose disabled fields keep what it left.
      if (v == Var::DCN && RoundedPasses(value * factor) != RoundedPasses(value)) continue;
      const std::string other = FormatStored(value * factor);
      Window w;
      EnterAtOnce(w, c);
      w.Type(v, other);
      w.Settle();
      w.Type(v, text);
      w.Settle();
      ExpectSameCase(w, fresh, c.name + ", " + std::string(Variable(v).stem) + " = " + other);
    }
  }
}

// Another tray type tried and the case's own chosen again: the fields the other type enabled or
// filled must leave nothing behind.
TEST_P(PathIndependence, ATrayTypeSwitchedAwayAndBackLeavesTheCaseAsItWas) {
  const TypedCase& c = GetParam();
  Window fresh;
  EnterAtOnce(fresh, c);
  for (int other = kSieve; other <= kAdv; ++other) {
    if (other == c.trayType) continue;
    Window w;
    EnterAtOnce(w, c);
    w.Choose(other);
    w.Settle();
    ExpectRelationsHold(w, c.name + ", tray type " + std::to_string(other));
    w.Choose(c.trayType);
    w.Settle();
    // The guided sieve's default guide-hole ratio stays in its field, disabled, for when it is
    // chosen again.
    ExpectSameCase(w, fresh, c.name + ", tray type " + std::to_string(other) + " and back", false);
  }
}

// Slips a user makes and puts right, each of which once left something behind that stopped the
// case for good: a value computed from the slip that a step ahead of the one computing it anew
// refused, or a field the program locked. After them the case, typed in again field by field,
// must take every input and settle where entering it at once settles.
TEST(PathIndependenceAfterSlips, ASlipPutRightLeavesNothingBehind) {
  struct Slip {
    const char* what;
    const char* caseName;
    bool fromTheCase;  // made on the case entered, not on an empty window
    std::vector<std::pair<Var, std::string>> steps;  // "" clears the field
    std::vector<Var> typedLast;                      // the case's own order, with these typed last
  };
  const Slip slips[] = {
      {"a liquid load so heavy it raised the passes on a finished case, the passes typed after it",
       "G2_sieve_2_passes",
       true,
       {{Var::Ls, "1e30"}},
       {Var::DCN}},
      {"a vapour flow of 0 typed first", "G2_sieve_2_passes", false, {{Var::Vs, "0"}}, {}},
      {"a negative vapour density after the mass flow, the mass flow then cleared",
       "G2_sieve_2_passes",
       false,
       {{Var::Denv, "2.85"}, {Var::Wv, "2.565"}, {Var::Denv, "-1"}, {Var::Wv, ""}},
       {Var::HT}},
      {"a negative percent of flood while the diameter was typed, the diameter then cleared",
       "T0_sieve",
       false,
       {{Var::Denl, "800"},
        {Var::Denv, "2.85"},
        {Var::Sl, "0.02"},
        {Var::Flv, "0.0484008960692626"},
        {Var::kf, "-1"},
        {Var::Ls, "0.002"},
        {Var::kwd, "70"},
        {Var::Flv, ""},
        {Var::D, "0.7609"},
        {Var::D, ""}},
       {}},
      {"a negative weir ratio, put right last",
       "T2_float_valve_heavy",
       false,
       {{Var::kwd, "-1"}},
       {Var::Hw, Var::kwd}},
      {"a vapour flow of 0 where the diameter is computed from the velocity, the velocity then "
       "cleared",
       "T0_sieve",
       false,
       {{Var::kwd, "70"},
        {Var::Ur, "1.06328953258759"},
        {Var::Ls, "0.002"},
        {Var::Ws, "0.07"},
        {Var::Vs, "0.9"},
        {Var::Flv, "0.0484008960692626"},
        {Var::Denv, "2.85"},
        {Var::Denl, "800"},
        {Var::Wc, "0.05"},
        {Var::Hw, "0.05"},
        {Var::Vs, "0"},
        {Var::Hn, "0"},
        {Var::Denv, "-1"},
        {Var::Ur, ""},
        {Var::Flv, ""}},
       {}},
      {"a vapour density of 0 while the diameter and velocity were typed",
       "G2_sieve_2_passes",
       false,
       {{Var::Wc, "0.05"},
        {Var::Denv, "0"},
        {Var::Ws, "0.07"},
        {Var::D, "0.9177"},
        {Var::kwd, "70"},
        {Var::Ur, "0.566278180364231"},
        {Var::D, ""},
        {Var::Ur, ""}},
       {Var::Denv}},
  };
  const std::vector<TypedCase> cases = ReferenceTypedCases();
  for (const Slip& slip : slips) {
    SCOPED_TRACE(slip.what);
    const auto c = std::find_if(cases.begin(), cases.end(),
                                [&](const TypedCase& t) { return t.name == slip.caseName; });
    ASSERT_NE(c, cases.end());
    Window atOnce;
    EnterAtOnce(atOnce, *c);
    Window w;
    if (slip.fromTheCase) {
      EnterAtOnce(w, *c);
    } else {
      w.ChooseLists(*c);
    }
    for (const auto& [v, text] : slip.steps) {
      w.form.Field(v).SetText(text);
      w.Leave();
    }
    std::vector<std::pair<Var, std::string>> inputs = c->inputs;
    std::stable_partition(inputs.begin(), inputs.end(), [&](const auto& input) {
      return std::find(slip.typedLast.begin(), slip.typedLast.end(), input.first) ==
             slip.typedLast.end();
    });
    for (const auto& [v, text] : inputs)
      EXPECT_TRUE(w.Type(v, text)) << Variable(v).stem << " takes no typing";
    w.Settle();
    ExpectSameCase(w, atOnce, slip.what);
  }
}

// A guess the program keeps rather than make from a flow or density that gives none (the tray
// spacing, the hole pitch) is a value of the inputs before: the pass must not end as if it were
// of these, so that it shows as out of date.
TEST(PathIndependenceAfterSlips, AGuessKeptFromEarlierInputsShowsAsOutOfDate) {
  const std::vector<TypedCase> cases = ReferenceTypedCases();
  const auto c = std::find_if(cases.begin(), cases.end(),
                              [](const TypedCase& t) { return t.name == "T0_sieve"; });
  ASSERT_NE(c, cases.end());
  TypedCase guessed = *c;  // the spacing left to the program, as the hole pitch already is
  std::erase_if(guessed.inputs, [](const auto& input) { return input.first == Var::HT; });
  for (const auto& [v, text] : std::vector<std::pair<Var, std::string>>{
           {Var::Vs, "0"}, {Var::Vs, "-1"}, {Var::Denv, "0"}, {Var::Denv, "-1"}}) {
    const std::string slip = std::string(Variable(v).stem) + " = " + text;
    Window w;
    EnterAtOnce(w, guessed);
    ASSERT_EQ(w.env.status.outcome, PassOutcome::Succeeded);
    ASSERT_TRUE(w.form.Field(Var::HT).ProgramValue());
    ASSERT_TRUE(w.form.Field(Var::t).ProgramValue());
    w.Type(v, text);
    EXPECT_TRUE(w.env.status.OutOfDate()) << slip << ": " << w.env.status.Why();
    for (Var guess : {Var::HT, Var::t}) {
      const TEditD& f = w.form.Field(guess);
      EXPECT_TRUE(f.Text().empty() || IsCalculated(f)) << slip << ", " << Variable(guess).stem;
    }
  }
}

// A step of a long editing session.
struct Edit {
  enum Kind { Type, Clear, TrayType, Lists } kind;
  Var field = Var::HT;
  std::string text;
  int a = 0, b = 0;  // tray type; or hole arrangement and valve weight
};

std::string Describe(const std::vector<Edit>& edits) {
  std::string s;
  for (const Edit& e : edits) {
    if (e.kind == Edit::Type) s += std::string(Variable(e.field).stem) + "=" + e.text + "; ";
    if (e.kind == Edit::Clear) s += std::string(Variable(e.field).stem) + " cleared; ";
    if (e.kind == Edit::TrayType) s += "tray type " + std::to_string(e.a) + "; ";
    if (e.kind == Edit::Lists) s += "lists " + std::to_string(e.a) + std::to_string(e.b) + "; ";
  }
  return s;
}

// The session, then the case put right as a user would: its lists and tray type chosen, the other
// members of its relations cleared, its inputs typed again, each once it takes typing. The number
// of failures against entering at once.
size_t Differences(const TypedCase& c, const std::vector<Edit>& edits,
                   const std::vector<Var>& otherMembers,
                   const std::vector<std::pair<Var, std::string>>& order, const Window& atOnce,
                   const std::string& path, bool reported = false) {
  ::testing::TestPartResultArray failures;
  std::optional<::testing::ScopedFakeTestPartResultReporter> reporter;
  if (!reported) {
    reporter.emplace(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                     &failures);
  }
  Window w;
  for (const Edit& e : edits) {
    if (e.kind == Edit::Type) w.Type(e.field, e.text);
    if (e.kind == Edit::Clear) w.Type(e.field, "");
    if (e.kind == Edit::TrayType) w.Choose(e.a);
    if (e.kind == Edit::Lists) {
      w.form.Arrangement().SetItemIndex(e.a);
      w.form.ValveWeight().SetItemIndex(e.b);
    }
  }
  w.form.Arrangement().SetItemIndex(c.arrangement);
  w.form.ValveWeight().SetItemIndex(c.valveWeight);
  w.Choose(c.trayType);
  for (Var v : otherMembers) {
    if (w.form.Field(v).Color() == clWindow) w.Type(v, "");
  }
  std::vector<std::pair<Var, std::string>> left = order;
  for (int round = 0; round < 4 && !left.empty(); ++round) {
    std::erase_if(left, [&w](const auto& input) { return w.Type(input.first, input.second); });
  }
  for (const auto& [v, text] : left)
    ADD_FAILURE() << Variable(v).stem << " takes no typing";
  w.Settle();
  ExpectSameCase(w, atOnce, path, false);
  ExpectRelationsHold(w, path);
  return static_cast<size_t>(failures.size());
}

// Long sessions of what users do on the way to a case: inputs typed right, typed wrong (absurd,
// no number), cleared; another member of a relation typed instead, then cleared; other tray types
// tried; other hole patterns. Put right, the case must settle where entering it at once settles.
// A failing session is shrunk to the few steps that still fail, which the message gives.
TEST_P(PathIndependence, LongEditingSessionsPutRightSettleWhereEnteringAtOnceDoes) {
  const TypedCase& c = GetParam();
  Window atOnce;
  EnterAtOnce(atOnce, c);
  ASSERT_EQ(atOnce.env.status.outcome, PassOutcome::Succeeded);
  std::vector<Var> otherMembers;
  for (Var v : {Var::Wv, Var::Vs, Var::Wl, Var::Ls, Var::D, Var::Ur, Var::kf, Var::ktd, Var::t,
                Var::Do, Var::kfa, Var::Flv}) {
    const bool input = std::any_of(c.inputs.begin(), c.inputs.end(),
                                   [v](const auto& in) { return in.first == v; });
    if (!input && atOnce.form.Field(v).HoldsNumber()) otherMembers.push_back(v);
  }
  std::mt19937 random(20261213);
  auto pick = [&random](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  for (int session = 0; session < 100; ++session) {
    std::vector<Edit> edits;
    const size_t steps = 20 + pick(40);
    for (size_t i = 0; i < steps; ++i) {
      const size_t r = pick(100);
      const auto& [v, text] = c.inputs[pick(c.inputs.size())];
      if (r < 40) {
        edits.push_back({Edit::Type, v, text});
      } else if (r < 52) {
        const char* wrong[] = {"1e30", "0", "4S0", "-1", "1e-30"};
        edits.push_back({Edit::Type, v, wrong[pick(5)]});
      } else if (r < 60) {
        edits.push_back({Edit::Clear, v, ""});
      } else if (r < 75 && !otherMembers.empty()) {
        const Var other = otherMembers[pick(otherMembers.size())];
        const double factor[] = {1, 1.3, 0.7};
        edits.push_back(
            {Edit::Type, other,
             FormatGeneral(atOnce.form.Field(other).ValueSI() * factor[pick(3)], 15, 0)});
      } else if (r < 85 && !otherMembers.empty()) {
        edits.push_back({Edit::Clear, otherMembers[pick(otherMembers.size())], ""});
      } else if (r < 95) {
        edits.push_back({Edit::TrayType, Var::HT, "", static_cast<int>(pick(8))});
      } else {
        edits.push_back(
            {Edit::Lists, Var::HT, "", static_cast<int>(pick(2)), static_cast<int>(pick(2))});
      }
    }
    std::vector<std::pair<Var, std::string>> order = c.inputs;
    std::shuffle(order.begin(), order.end(), random);
    const std::string path = c.name + ", session " + std::to_string(session);
    if (Differences(c, edits, otherMembers, order, atOnce, path) == 0) continue;
    for (size_t i = 0; i < edits.size();) {
      std::vector<Edit> fewer = edits;
      fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
      if (Differences(c, fewer, otherMembers, order, atOnce, path) > 0) {
        edits = fewer;
      } else {
        ++i;
      }
    }
    Differences(c, edits, otherMembers, order, atOnce, path, true);
    ADD_FAILURE() << path << " fails after: " << Describe(edits);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PathIndependence, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kolvane::test
