#pragma once
// A case on a headless form with the built-in settings, a scripted host and a capacity factor
// that answers a fixed value and counts its requests.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Errors.h"
#include "core/TrayTypePass.h"
#include "tests/support/CaseOnForm.h"
#include "tests/support/SieveCase.h"

namespace kolvane::test {

class FixedCapacityFactor : public CapacityFactorSource {
 public:
  double C20(double htMinusHl, double flv, std::string& notice) override {
    ++requests;
    lastH = htMinusHl;
    lastFlv = flv;
    if (fail) throw ECapacityFactorError(failText);
    notice = nextNotice;
    return by ? by(htMinusHl, flv) : value;
  }
  double value = 0.08;
  std::function<double(double, double)> by;  // when set, the answer instead of `value`
  int requests = 0;
  double lastH = 0, lastFlv = 0;
  bool fail = false;
  std::string failText;
  std::string nextNotice;
};

// A case on a headless main window; the fixture below and other tests' windows build on it.
struct EngineCase : CaseOnForm<FixedCapacityFactor> {
  EngineCase() {
    ConnectChoiceLists(env);
    UpdateTrayControls(env);  // as the window does when it is created
    form.SetModified(false);
  }

  TEditD& F(Var v) { return form.Field(v); }
  double SI(Var v) { return form.Field(v).ValueSI(); }
  void Enter(Var v, const std::string& text) { form.Field(v).SetText(text); }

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

  void EnterSieveCase() { test::EnterSieveCase(form); }
};

struct EngineFixture : ::testing::Test, EngineCase {};

inline bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace kolvane::test
