#pragma once
// Running a case as the window runs it: the base it starts from (a fresh case as New starts it,
// or a project as Open gives it), typing into a field and leaving it, the passes until the case
// settles, and how the last pass ended. `kolvane-cli calc` and the batch share these rules.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Calculation.h"
#include "core/Settling.h"
#include "study/ConsoleHost.h"

namespace kolvane {
class TFormParams;
}

namespace kolvane::study {

// What every case of a run starts from.
struct CaseBase {
  std::string project;       // a project (.try) opened over the fresh window; empty for none
  std::string templateFile;  // a template (.trt) a new case starts from as New does; or empty
};

// The window's state after it opened and New was chosen (with a template, or none when empty).
// False when the template is no project file.
bool StartFreshCase(CalcEnv& env, const TFormParams& params, const std::string& templateFile);

// The base on a form as the window has it when it opens: a new case when there is no project or
// a template is given, then the project opened over it. Raises std::invalid_argument naming a
// template or project that is no project file, and the reader's error for a damaged one.
void OpenBase(CalcEnv& env, const TFormParams& params, const CaseBase& base);

// How a runner's case settles (RunnerSettling): the two passes Open gives an opened project;
// passes until nothing changes for a case of its own; `passes` > 0: exactly that many.
inline Settling SettlingOf(bool projectOpened, int passes = 0) {
  return RunnerSettling(projectOpened, passes);
}
inline Settling SettlingOf(const CaseBase& base, int passes = 0) {
  return RunnerSettling(!base.project.empty(), passes);
}

// How a case ended, as every runner names and counts it: the one reading of a pass's outcome.
enum class CaseEnd { Done, Incomplete, Stopped, Error };
// No pass at all counts as a case that did not complete.
CaseEnd EndOf(PassOutcome outcome);
// "done", "incomplete", "stopped" or "error".
const char* EndName(CaseEnd end);
inline const char* OutcomeName(PassOutcome outcome) {
  return EndName(EndOf(outcome));
}
// 0 done, 1 error, 2 the calculation stopped or did not complete.
int ExitStatus(CaseEnd end);
inline int ExitStatus(PassOutcome outcome) {
  return ExitStatus(EndOf(outcome));
}

// The state a field's colour tells: input, empty, relation N, computed, raised or disabled.
std::string FieldState(const KolvaneForm& form, const TEditD& field);
// As FieldState, with ", out of date" after a value a pass wrote while the last pass did not
// bring it up to date.
std::string ResultState(const KolvaneForm& form, const TEditD& field, const PassStatus& status);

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
  void Settle(const Settling& settling);
  void Settle(int limit, bool untilUnchanged) { Settle(Settling{limit, untilUnchanged, true}); }
  // How the last pass ended.
  const PassStatus& Status() const { return status_; }
  // Writes why the last pass did not succeed, unless a box of the run has said it already.
  void ReportEnd();

 private:
  // Runs `pass` as the window's error handler would: a stop or error is kept, not raised.
  PassStatus Pass(const std::function<void()>& pass);

  CalcEnv& env_;
  ConsoleHost& host_;
  std::ostream& err_;
  PassStatus status_;
  std::vector<std::string> before_;  // the texts before a settling pass, kept for their buffers
};

}  // namespace kolvane::study
