#include "study/CaseRun.h"

#include <stdexcept>

#include "core/CommonPass.h"
#include "core/Errors.h"
#include "core/RelationSolver.h"
#include "core/Relations.h"
#include "core/Settling.h"
#include "core/StaleValue.h"
#include "core/TrayTypePass.h"
#include "project/ProjectCommands.h"
#include "study/CaseSetup.h"

namespace kolvane::study {

bool StartFreshCase(CalcEnv& env, const TFormParams& params, const std::string& templateFile) {
  UpdateTrayControls(env);  // as the window does when it opens
  return StartNewCase(env, params, templateFile);
}

namespace {

std::invalid_argument NoProjectFile(const std::string& file) {
  return std::invalid_argument("'" + file + "' is no project file");
}

}  // namespace

void OpenBase(CalcEnv& env, const TFormParams& params, const CaseBase& base) {
  // A project opens over the window as it was when it opened.
  if (base.project.empty() || !base.templateFile.empty()) {
    if (!StartFreshCase(env, params, base.templateFile)) throw NoProjectFile(base.templateFile);
  } else {
    UpdateTrayControls(env);
  }
  if (!base.project.empty() && !ReadProjectFile(env, base.project)) {
    throw NoProjectFile(base.project);
  }
}

std::string FieldState(const KolvaneForm& form, const TEditD& f) {
  if (!f.Enabled()) return "disabled";
  if (f.Color() == clWindow) {
    if (f.ReadOnly() && &f == &form.Field(Var::DCN)) return "raised";
    return f.Text().empty() ? "empty" : "input";
  }
  if (f.Color() == clFormula) return "computed";
  if (const Relation* r = RelationOf(form, f)) return "relation " + std::to_string(r->number);
  return "input";
}

std::string ResultState(const KolvaneForm& form, const TEditD& f, const PassStatus& status) {
  std::string state = FieldState(form, f);
  if (ValueOutOfDate(f, status)) state += ", out of date";
  return state;
}

CaseEnd EndOf(PassOutcome outcome) {
  switch (outcome) {
    case PassOutcome::Succeeded:
      return CaseEnd::Done;
    case PassOutcome::Stopped:
      return CaseEnd::Stopped;
    case PassOutcome::Failed:
      return CaseEnd::Error;
    case PassOutcome::Incomplete:
    case PassOutcome::NotRun:  // no results at all: the case did not complete
      return CaseEnd::Incomplete;
  }
  return CaseEnd::Error;  // not reached; -Wswitch names an outcome missing above
}

const char* EndName(CaseEnd end) {
  static constexpr const char* kNames[] = {"done", "incomplete", "stopped", "error"};
  return kNames[static_cast<int>(end)];
}

int ExitStatus(CaseEnd end) {
  static constexpr int kStatuses[] = {0, 2, 2, 1};
  return kStatuses[static_cast<int>(end)];
}

TypedStep ParseTypedStep(KolvaneForm& form, const std::string& assignment) {
  auto [name, value] = SplitAssignment(assignment);
  return {assignment, &FindEdit(form, name), std::move(value)};
}

CaseRun::CaseRun(CalcEnv& env, ConsoleHost& host, std::ostream& err)
    : env_(env), host_(host), err_(err) {
  // Passes the program runs on its own say a repeated box once; typing starts spans of its own.
  host_.BeginSpan(true);
}

PassStatus CaseRun::Pass(const std::function<void()>& pass) {
  try {
    pass();
  } catch (const EAbort&) {
    // The pass has said why it stopped; its status keeps the reason.
  } catch (const std::exception& e) {
    // The window's error handler shows the text in a box and carries on.
    host_.MessageBox({e.what(), "", MsgIcon::Error});
  }
  return env_.status;
}

void CaseRun::TypeAndLeave(const TypedStep& step) {
  TEdit& edit = *step.edit;
  host_.BeginSpan(false);
  // The window takes no typing there; a user would go on to the next field.
  if (!edit.Enabled() || edit.ReadOnly()) {
    err_ << host_.Prefix() << "--type " << step.assignment << ": " << edit.Name() << " is "
         << (edit.Enabled() ? "computed" : "disabled") << " and takes no typing\n";
    return;
  }
  edit.SetText(step.value);
  status_ = Pass([this] {
    env_.form.SetRecalcPending(true);
    RunOnePass(env_);
  });
  if (status_.outcome == PassOutcome::Stopped) host_.Report(status_.Why());
}

void CaseRun::Settle(const Settling& settling) {
  // The span of the last typing step goes on: a box it showed is not shown again.
  host_.QuietRepeats();
  if (settling.limit <= 0) return;
  status_ = Pass([&] { kolvane::Settle(env_, settling, before_); });
}

void CaseRun::ReportEnd() {
  if (status_.outcome == PassOutcome::Succeeded) return;
  const std::string why = status_.Why();
  // No pass ran: the case did not complete.
  host_.Report(why.empty() ? kCalcIncomplete : why);
}

}  // namespace kolvane::study
