#pragma once
// A sieve tray entered field by field, so the expected values can be worked out from the inputs
// alone, without a pass in between.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "diagrams/DiagramData.h"
#include "tests/engine/EngineFixture.h"

namespace kolvane::test {

struct DiagramCase : EngineCase {
  DiagramData data;

  // One pass, 1 m column, 5000 holes of 5 mm in 3 mm plate, 0.9 m3/s of vapour at 2.85 kg/m3
  // over 0.002 m3/s of liquid at 800 kg/m3; the liquid load runs from 0.0005 to 0.01 m3/s.
  void EnterSieveTray() {
    const std::pair<Var, const char*> inputs[] = {
        {Var::Hw, "0.05"},
        {Var::Lw, "0.7"},
        {Var::kwd, "70"},
        {Var::Hn, "0"},
        {Var::Ho, "0.025"},
        {Var::kfa, "8"},
        {Var::D, "1"},
        {Var::Denv, "2.85"},
        {Var::Denl, "800"},
        {Var::Do, "0.005"},
        {Var::n, "5000"},
        {Var::kb, "0.6"},
        {Var::HT, "0.45"},
        {Var::TT, "0.003"},
        {Var::LMin, "0.0005"},
        {Var::LMax, "0.01"},
        {Var::Vs, "0.9"},
        {Var::Ls, "0.002"},
        {Var::Sl, "0.02"},
        {Var::DCN, "1"},
        {Var::Wd, "0.12"},
        {Var::F1, "10"},
        // 4 Vs / (pi n d0^2)
        {Var::Uo, "9.16732472209317"},
    };
    form.TrayType().SetItemIndex(0);
    for (const auto& [v, text] : inputs)
      Enter(v, text);
  }
};

struct DiagramFixture : ::testing::Test, DiagramCase {
  DiagramFixture() { EnterSieveTray(); }
};

// Relative closeness, for values worked out in double precision elsewhere.
inline ::testing::AssertionResult Near(double expected, double actual, double relative) {
  if (std::fabs(actual - expected) <= relative * std::fabs(expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

}  // namespace kolvane::test
