#pragma once
// The common hydraulics pass, run whenever the user leaves a numeric field: fills every relation
// with one open member and every derived quantity, in a fixed order, starting over whenever a
// step changes what earlier steps read, so that one pass leaves the case consistent.
#include "core/Calculation.h"

namespace kolvane {

// Runs only while RecalcPending and calcEnabled are set, and never inside itself (a call while
// the pass lets window messages through returns at once). Expected stops (too many passes,
// downcomer flooding, an unusable capacity factor) raise EAbort after their message; other
// errors go on to the caller.
void DenvDExit(CalcEnv& env, const TComponent* sender);

// A new case or an opened project: nothing the last pass said holds for it.
void ForgetLastPass(CalcEnv& env);

inline constexpr const char* kTooManyPasses = "目前流型数不能超过4.";
inline constexpr const char* kTooFewPasses = "目前流型数不能小于1.";
inline constexpr const char* kCalcStarted = "计算开始...";
inline constexpr const char* kCalcIncomplete = "计算未完成!";
inline constexpr const char* kCalcSucceeded = "计算成功!";
inline constexpr const char* kResidenceTooShort = "降液管停留时间太短!";
inline constexpr const char* kDowncomerFlooding = "降液管液泛!";

// Rounds of the loop after the first while the tray-type pass keeps moving hp.
inline constexpr int kBackupRounds = 3;

// A pass that restarts this often is oscillating between two states; it ends with an error.
inline constexpr int kPassMaxRestarts = 1000;

}  // namespace kolvane
