#pragma once
// What a case on a form must show whatever way it was entered: the same as the same inputs
// entered at once, and every relation shown as solved holding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Calculation.h"
#include "core/KolvaneForm.h"
#include "core/Numbers.h"
#include "core/Relations.h"
#include "core/VariableCatalogue.h"

namespace kolvane::test {

// The same inputs give the same case to the last digit, whatever way they were entered: every
// field's text, colour and state. A disabled field enters no calculation: with `disabledTexts`
// false its text does not count.
inline void ExpectSameCase(const KolvaneForm& actual, const PassStatus& actualStatus,
                           const KolvaneForm& expected, const PassStatus& expectedStatus,
                           const std::string& path, bool disabledTexts = true) {
  EXPECT_EQ(actualStatus.outcome, expectedStatus.outcome) << path << ": " << actualStatus.Why();
  for (const VariableDef& def : Variables()) {
    const TEditD& a = actual.Field(def.var);
    const TEditD& e = expected.Field(def.var);
    EXPECT_EQ(a.Color(), e.Color()) << path << ": " << def.stem;
    EXPECT_EQ(a.Enabled(), e.Enabled()) << path << ": " << def.stem;
    if (!disabledTexts && !a.Enabled() && !e.Enabled()) continue;
    EXPECT_EQ(a.Text(), e.Text()) << path << ": " << def.stem << " where entering at once gives "
                                  << e.Text();
  }
}

// Every relation the window shows as solved (a member in its colour) holds among the numbers on
// the form, to the passes' write tolerance; the diameter is rounded to whole millimetres after
// relation 6 solves it, and where it sat on a rounding step the larger side is taken.
inline void ExpectRelationsHold(const KolvaneForm& form, const PassStatus& status,
                                const std::string& path) {
  if (status.outcome != PassOutcome::Succeeded) return;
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
  const std::vector<std::string>& lines = form.MemoMessage().Lines();
  const bool onAStep = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("塔径处在取整的分界上", 0) == 0;
  });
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
    const double absolute = r.number == 6 && onAStep ? 3 * r.absolute : r.absolute;
    EXPECT_NEAR(actual, expected, absolute + 1e-5 * std::fabs(expected))
        << path << ": relation " << r.number << " shown as solved does not hold";
  }
}

}  // namespace kolvane::test
