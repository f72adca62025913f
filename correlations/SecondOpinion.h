#pragma once
// The correlations' part in every pass that succeeds: the "关联式对比" line after the design
// checks and a second-opinion check for each correlation above its limit. Every place that runs
// a case attaches it, so the window, calc, batch and the column rating say the same.
#include "core/Calculation.h"
#include "correlations/CrossChecks.h"

namespace kolvane::correlations {

// The cross checks of the case `env` holds, at the system factor of its settings.
CrossChecks RateCrossChecks(const CalcEnv& env);

// Sets env.secondOpinion to the correlations' lines.
void AttachSecondOpinion(CalcEnv& env);

}  // namespace kolvane::correlations
