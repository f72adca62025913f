#pragma once
// A headless main window with built-in settings, a host (scripted unless given) and a capacity
// factor: what the tests and benchmarks of the calculation run on. Nothing is entered or run here.
#include "core/Calculation.h"
#include "core/CommonPass.h"
#include "core/KolvaneForm.h"
#include "settings/UnitParams.h"
#include "tests/support/ScriptedHost.h"

namespace kolvane::test {

template <class CapacityFactor, class HostType = ScriptedHost>
struct CaseOnForm {
  KolvaneForm form;
  TFormParams params{"/nonexistent/kolvane-test/Params.ini"};
  HostType host;
  CapacityFactor cfactor;
  CalcEnv env{form, params, host, cfactor};

  // Leaving a field after typing: the key rule marks the pass as due.
  void Pass() {
    form.SetRecalcPending(true);
    DenvDExit(env, nullptr);
  }
};

}  // namespace kolvane::test
