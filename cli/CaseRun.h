#pragma once
// Running a case as the window runs it: a fresh case as New starts it, typing into a field and
// leaving it, the passes until the case settles, and how the last pass ended.
#include <ostream>
#include <string>

#include "cli/ConsoleHost.h"
#include "core/Calculation.h"

namespace kolvane {
class TFormParams;
}

namespace kolvane::cli {

// The window's state after it opened and New was chosen (with a template, or none when empty).
// False when the template is no project file.
bool StartFreshCase(CalcEnv& env, const TFormParams& params, const std::string& templateFile);

// "done", "incomplete", "stopped" or "error".
const char* OutcomeName(PassOutcome outcome);
// 0 done, 1 error, 2 the calculation stopped or did not complete.
int ExitStatus(PassOutcome outcome);

// A "FIELD=VALUE" step of typing, with the field it names.
struct TypedStep {
  std::string assignment;
  TEdit* edit;
  std::string value;
};
// Raises std::invalid_argument for a step not of that form or an unknown field.
TypedStep ParseTypedStep(KolvaneForm& form, const std::string& assignment);

class CaseRun {
 public:
  CaseRun(CalcEnv& env, ConsoleHost& host, std::ostream& err);
  CaseRun(const CaseRun&) = delete;
  CaseRun& operator=(const CaseRun&) = delete;

  // Types the step's text into its field and leaves it: the pass runs. A stop or error is
  // reported as the window shows it, and the run goes on.
  void TypeAndLeave(const TypedStep& step);
  // Up to `limit` passes, each as leaving a field runs it; with untilUnchanged, they end once
  // a pass changes no field. A stop or an error ends them. A box the last typing step showed
  // is not shown again.
  void Settle(int limit, bool untilUnchanged);
  // How the last pass ended.
  const PassStatus& Status() const { return status_; }
  // Writes why the last pass did not succeed, unless a box of the run has said it already.
  void ReportEnd();

 private:
  PassStatus Pass();

  CalcEnv& env_;
  ConsoleHost& host_;
  std::ostream& err_;
  PassStatus status_;
};

}  // namespace kolvane::cli
