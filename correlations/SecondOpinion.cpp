#include "correlations/SecondOpinion.h"

namespace kolvane::correlations {

CrossChecks RateCrossChecks(const CalcEnv& env) {
  return RateCrossChecks(env.form, SystemFactorSetting(env.settings));
}

void AttachSecondOpinion(CalcEnv& env) {
  env.secondOpinion = [](const CalcEnv& e) {
    const CrossChecks checks = RateCrossChecks(e);
    return SecondOpinion{
        {CrossCheckLine(checks)}, SecondOpinionChecks(checks), ReportLines(checks)};
  };
}

}  // namespace kolvane::correlations
