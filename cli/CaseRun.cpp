#include "cli/CaseRun.h"

#include <stdexcept>

#include "cli/CaseSetup.h"
#include "core/CommonPass.h"
#include "core/Errors.h"
#include "core/TrayTypePass.h"
#include "project/ProjectCommands.h"

namespace kolvane::cli {

bool StartFreshCase(CalcEnv& env, const TFormParams& params, const std::string& templateFile) {
  UpdateTrayControls(env);  // as the window does when it opens
  bool read = StartNewCase(env, params, templateFile);
  env.form.SetRecalcPending(true);
  return read;
}

const char* OutcomeName(PassOutcome outcome) {
  switch (outcome) {
    case PassOutcome::Succeeded:
      return "done";
    case PassOutcome::Stopped:
      return "stopped";
    case PassOutcome::Failed:
      return "error";
    default:
      return "incomplete";
  }
}

int ExitStatus(PassOutcome outcome) {
  switch (outcome) {
    case PassOutcome::Succeeded:
      return 0;
    case PassOutcome::Failed:
      return 1;
    default:
      return 2;
  }
}

CaseRun::CaseRun(CalcEnv& env, ConsoleHost& host, std::ostream& err)
    : env_(env), host_(host), err_(err) {}

PassStatus CaseRun::Pass() {
  env_.form.SetRecalcPending(true);
  try {
    DenvDExit(env_, nullptr);
  } catch (const EAbort&) {
    // The pass has said why it stopped; its status keeps the reason.
  } catch (const std::exception& e) {
    // The window's error handler shows the text in a box and carries on.
    host_.MessageBox({e.what(), "", MsgIcon::Error});
  }
  return env_.status;
}

void CaseRun::TypeAndLeave(const std::string& assignment) {
  auto [name, value] = SplitAssignment(assignment);
  TEdit& edit = FindEdit(env_.form, name);
  host_.BeginSpan(false);
  typed_ = true;
  // The window takes no typing there; a user would go on to the next field.
  if (!edit.Enabled() || edit.ReadOnly()) {
    err_ << "kolvane-cli: --type " << assignment << ": " << edit.Name() << " is "
         << (edit.Enabled() ? "computed" : "disabled") << " and takes no typing\n";
    return;
  }
  edit.SetText(value);
  status_ = Pass();
  if (status_.outcome == PassOutcome::Stopped) host_.Report(status_.reason);
}

void CaseRun::Settle(int limit, bool untilUnchanged) {
  if (typed_) {
    host_.QuietRepeats();
  } else {
    host_.BeginSpan(true);
  }
  for (int pass = 0; pass < limit; ++pass) {
    std::vector<std::string> before = FormTexts(env_.form);
    status_ = Pass();
    if (status_.outcome == PassOutcome::Stopped || status_.outcome == PassOutcome::Failed) break;
    if (untilUnchanged && FormTexts(env_.form) == before) break;
  }
}

void CaseRun::ReportEnd() {
  if (status_.outcome == PassOutcome::Succeeded) return;
  std::string reason = status_.reason;
  if (reason.empty()) {
    reason = status_.outcome == PassOutcome::Stopped ? "the calculation stopped" : kCalcIncomplete;
  }
  host_.Report(reason);
}

}  // namespace kolvane::cli
