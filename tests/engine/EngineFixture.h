#pragma once
// A case on a headless form with the built-in settings, a scripted host and a capacity factor
// that answers a fixed value and counts its requests.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/Calculation.h"
#include "core/CommonPass.h"
#include "core/Errors.h"
#include "core/TrayTypePass.h"
#include "settings/UnitParams.h"
#include "tests/support/ScriptedHost.h"

namespace kolvane::test {

class FixedCapacityFactor : public CapacityFactorSource {
 public:
  double C20(double htMinusHl, double flv, std::string& notice) override {
    ++requests;
    lastH = htMinusHl;
    lastFlv = flv;
    if (fail) throw ECapacityFactorError(failText);
    notice = nextNotice;
    return value;
  }
  double value = 0.08;
  int requests = 0;
  double lastH = 0, lastFlv = 0;
  bool fail = false;
  std::string failText;
  std::string nextNotice;
};

// A case on a headless main window; the fixture below and other tests' windows build on it.
struct EngineCase {
  KolvaneForm form;
  TFormParams params{"/nonexistent/kolvane-test/Params.ini"};
  ScriptedHost host;
  FixedCapacityFactor cfactor;
  CalcEnv env{form, params, host, cfactor};

  EngineCase() {
    ConnectChoiceLists(env);
    UpdateTrayControls(env);  // as the window does when it is created
    form.SetModified(false);
  }

  TEditD& F(Var v) { return form.Field(v); }
  double SI(Var v) { return form.Field(v).ValueSI(); }
  void Enter(Var v, const std::string& text) { form.Field(v).SetText(text); }

  // Leaving a field after typing: the key rule marks the pass as due.
  void Pass() {
    form.SetRecalcPending(true);
    DenvDExit(env, nullptr);
  }
  // As Pass, but an expected stop (EAbort) is swallowed as the window's handler does.
  bool PassStops() {
    try {
      Pass();
    } catch (const EAbort&) {
      return true;
    }
    return false;
  }
  const std::vector<std::string>& Messages() { return form.MemoMessage().Lines(); }

  // A one-pass sieve tray: 0.9 m3/s of vapour at 2.85 kg/m3 over 7.2 m3/h of liquid at
  // 800 kg/m3, 0.45 m spacing, 50 mm outlet weir, 5 mm holes in 3 mm plate.
  void EnterSieveCase() {
    const std::pair<Var, const char*> inputs[] = {
        {Var::Denv, "2.85"}, {Var::Vs, "0.9"},   {Var::kb, "0.6"},   {Var::Denl, "800"},
        {Var::Sl, "0.02"},   {Var::Ls, "0.002"}, {Var::HT, "0.45"},  {Var::DCN, "1"},
        {Var::Ws, "0.07"},   {Var::Wc, "0.05"},  {Var::kf, "70"},    {Var::kwd, "70"},
        {Var::Hw, "0.05"},   {Var::Hn, "0"},     {Var::Ho, "0.025"}, {Var::TT, "0.003"},
        {Var::Do, "0.005"},
    };
    for (const auto& [v, text] : inputs)
      Enter(v, text);
  }
};

struct EngineFixture : ::testing::Test, EngineCase {};

}  // namespace kolvane::test
