#include "core/Settling.h"

#include "core/CommonPass.h"
#include "core/KolvaneForm.h"

namespace kolvane {

void RunOnePass(CalcEnv& env) {
  DenvDExit(env, nullptr);
}

Settling SettlingAfter(SettleAfter step) {
  switch (step) {
    case SettleAfter::WindowOpen:
      return {2, false, false};
    case SettleAfter::Link:
      return {3, false, false};
  }
  return {};  // not reached; -Wswitch names a step missing above
}

Settling RunnerSettling(bool projectOpened, int passes) {
  if (passes > 0) return {passes, false, true};
  if (projectOpened) return {2, false, true};
  return {kMaxNewCasePasses, true, true};
}

void Settle(CalcEnv& env, const Settling& rule, std::vector<std::string>& textsBefore) {
  for (int pass = 0; pass < rule.limit; ++pass) {
    if (rule.untilUnchanged) CopyFormTexts(env.form, textsBefore);
    if (rule.markEachDue) env.form.SetRecalcPending(true);
    RunOnePass(env);
    // A pass that stopped or failed raised its error; one that left such an outcome without
    // raising ran nothing (nothing changed since), and neither would the next.
    if (env.status.outcome == PassOutcome::Stopped || env.status.outcome == PassOutcome::Failed)
      break;
    if (rule.untilUnchanged && FormTextsEqual(env.form, textsBefore)) break;
  }
}

void Settle(CalcEnv& env, const Settling& rule) {
  std::vector<std::string> textsBefore;
  Settle(env, rule, textsBefore);
}

}  // namespace kolvane
