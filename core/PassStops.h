#pragma once
// The expected stops of a pass: each says why, records it as the reason of the pass's status and
// ends the pass with EAbort, which the window does not report again.
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "core/CalcErrors.h"
#include "core/Calculation.h"
#include "core/Errors.h"

namespace kolvane {

// A notice box (too many passes, an unusable capacity factor).
[[noreturn]] void StopWithBox(CalcEnv& env, const std::string& text);

// A line in the message area (downcomer flooding).
[[noreturn]] void StopWithLine(CalcEnv& env, const std::string& text);

// A tray that cannot exist (no room for holes, overlapping holes, no holes, an open area above
// the whole area): the hole layout and pressure drops that would follow from it are emptied, so
// that none of them stays on the screen, and the pass stops with a line saying what to change.
[[noreturn]] void StopImpossibleTray(CalcEnv& env, const std::string& text);

// Runs one step of a pass; an arithmetic fault in it becomes the error that names the result, the
// step (`how`) and the input at fault.
template <class F>
auto GuardedStep(CalcEnv& env, Var result, const char* how, std::span<const Var> inputs, F&& step) {
  try {
    return step();
  } catch (const EMathError& e) {
    std::array<const TEditD*, 16> fields{};
    size_t count = 0;
    for (Var v : inputs)
      if (count < fields.size()) fields[count++] = &env.F(v);
    FailComputing(env.F(result), how, std::span<const TEditD* const>(fields.data(), count), e);
  }
}

template <class F>
auto GuardedStep(CalcEnv& env, Var result, const char* how, std::initializer_list<Var> inputs,
                 F&& step) {
  return GuardedStep(env, result, how, std::span<const Var>(inputs.begin(), inputs.size()),
                     std::forward<F>(step));
}

}  // namespace kolvane
