#pragma once
// A headless window a test types a case into as a user does, field by field with a pass at each
// exit, and the same case entered at once; the path-independence tests of the engine (with the
// built-in correlation) and of the capacity-factor service (with the service) type on it.
#include <string>
#include <utility>
#include <vector>

#include "core/TrayTypePass.h"
#include "tests/support/CaseChecks.h"
#include "tests/support/CaseOnForm.h"
#include "tests/support/TypedCases.h"

namespace kolvane::test {

// A headless window on a capacity-factor source of its own.
template <class CapacityFactor>
struct TypingWindow : CaseOnForm<CapacityFactor> {
  using CaseOnForm<CapacityFactor>::form;
  using CaseOnForm<CapacityFactor>::env;
  using CaseOnForm<CapacityFactor>::Pass;
  TypingWindow() { UpdateTrayControls(env); }

  // Leaving a field: whatever the pass says, the user goes on.
  void Leave() {
    try {
      Pass();
    } catch (const std::exception&) {
    }
  }
  void Settle() {
    for (int i = 0; i < 10; ++i) {
      std::vector<std::string> before = Texts();
      Leave();
      if (Texts() == before) break;
    }
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const VariableDef& def : Variables())
      texts.push_back(form.Field(def.var).Text());
    return texts;
  }
  void ChooseLists(const TypedCase& c) {
    form.TrayType().SetItemIndex(c.trayType);
    form.Arrangement().SetItemIndex(c.arrangement);
    form.ValveWeight().SetItemIndex(c.valveWeight);
  }
  // A tray type picked from its list, which runs its passes.
  void Choose(int trayType) {
    form.TrayType().SetItemIndex(trayType);
    try {
      form.SetRecalcPending(true);
      doDExit(env, &form.TrayType());
    } catch (const std::exception&) {
    }
  }
  // Typed over, as a selection is, and left; a field the program holds takes no typing.
  bool Type(Var v, const std::string& text) {
    TEditD& field = form.Field(v);
    if (field.ReadOnly() || !field.Enabled()) return false;
    field.SetText("");
    field.SetText(text);
    Leave();
    return true;
  }
};

// The same inputs entered at once, then passes until the case settles.
template <class Window>
void EnterAtOnce(Window& w, const TypedCase& c) {
  w.ChooseLists(c);
  for (const auto& [v, text] : c.inputs)
    w.form.Field(v).SetText(text);
  w.Settle();
}

template <class Window>
void ExpectSameCase(const Window& actual, const Window& expected, const std::string& path,
                    bool disabledTexts = true) {
  test::ExpectSameCase(actual.form, actual.env.status, expected.form, expected.env.status, path,
                       disabledTexts);
}

template <class Window>
void ExpectRelationsHold(const Window& w, const std::string& path) {
  test::ExpectRelationsHold(w.form, w.env.status, path);
}

}  // namespace kolvane::test
