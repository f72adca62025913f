#pragma once
// The one-pass sieve tray the tests and benchmarks rate: 0.9 m3/s of vapour at 2.85 kg/m3 over
// 7.2 m3/h of liquid at 800 kg/m3, 0.45 m spacing, 50 mm outlet weir, 5 mm holes in 3 mm plate.
#include <utility>

#include "core/KolvaneForm.h"

namespace kolvane::test {

inline constexpr std::pair<Var, const char*> kSieveCaseInputs[] = {
    {Var::Denv, "2.85"}, {Var::Vs, "0.9"},   {Var::kb, "0.6"},   {Var::Denl, "800"},
    {Var::Sl, "0.02"},   {Var::Ls, "0.002"}, {Var::HT, "0.45"},  {Var::DCN, "1"},
    {Var::Ws, "0.07"},   {Var::Wc, "0.05"},  {Var::kf, "70"},    {Var::kwd, "70"},
    {Var::Hw, "0.05"},   {Var::Hn, "0"},     {Var::Ho, "0.025"}, {Var::TT, "0.003"},
    {Var::Do, "0.005"},
};

inline void EnterSieveCase(KolvaneForm& form) {
  for (const auto& [v, text] : kSieveCaseInputs)
    form.Field(v).SetText(text);
}

}  // namespace kolvane::test
