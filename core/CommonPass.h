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

// A loop that starts over this often neither settles nor goes round a rounding step of the
// diameter; it ends with an error naming the field that changed last.
inline constexpr int kPassMaxRestarts = 1000;

// Rounds of the loop after one that started nothing over but still moved a value within its
// tolerance; values follow one another in a few.
inline constexpr int kQuietRounds = 10;

// Above this diameter (mm) the loop takes the diameter where it settles without looking for a
// rounding step: whole millimetres are no longer steps of a number.
inline constexpr double kLargestSearchedDiameter = 1e9;

// Diameters the loop may try while it looks for where relation 6 settles.
inline constexpr int kDiameterSearchSteps = 30;

// Held at a whole-millimetre diameter, the liquid on the tray follows relation 6's unrounded
// diameter this many times at most, until it moves by less than this, relative.
inline constexpr int kUnroundedFollowings = 8;
inline constexpr double kUnroundedSettled = 2e-6;

}  // namespace kolvane
