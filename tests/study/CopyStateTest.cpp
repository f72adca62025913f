// Putting a used form back to a base: every state a window, a pass or a record can see is the
// base's again, and no change hook runs on the way.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/Errors.h"
#include "core/SmithCorrelation.h"
#include "core/TrayTypePass.h"
#include "tests/support/CaseOnForm.h"
#include "tests/support/SieveCase.h"

namespace kolvane {
namespace {

// Everything the components show through their getters, one line each.
std::string StateOf(const KolvaneForm& form) {
  std::ostringstream out;
  out.precision(17);
  out << "modified " << form.Modified() << " pending " << form.RecalcPending() << '\n';
  for (const auto& c : form.Components()) {
    out << c->Name();
    if (const auto* control = dynamic_cast<const TControl*>(c.get())) {
      out << " enabled " << control->Enabled();
    }
    if (const auto* edit = dynamic_cast<const TEdit*>(c.get())) {
      out << " text '" << edit->Text() << "' readOnly " << edit->ReadOnly() << " color "
          << edit->Color() << " font " << edit->FontColor();
    }
    if (const auto* field = dynamic_cast<const TEditD*>(c.get())) {
      out << " exchange " << field->Exchange() << " resolved " << field->MyResolved() << " program "
          << field->ProgramValue() << " 3d " << field->Ctl3D() << " cursor "
          << static_cast<int>(field->Cursor()) << " label "
          << (field->MyLabel() ? field->MyLabel()->Name() : "-") << " number "
          << field->HoldsNumber();
      if (field->HoldsNumber()) out << ' ' << field->ValueSI();
    }
    if (const auto* list = dynamic_cast<const TComboBox*>(c.get())) {
      out << " index " << list->ItemIndex();
    }
    if (const auto* label = dynamic_cast<const TLabel*>(c.get())) {
      out << " caption '" << label->Caption() << "'";
    }
    if (const auto* memo = dynamic_cast<const TMemo*>(c.get())) {
      for (const std::string& line : memo->Lines())
        out << " | " << line;
    }
    out << '\n';
  }
  return out.str();
}

using Case = test::CaseOnForm<SmithCapacityFactor>;

TEST(CopyState, AUsedFormBecomesTheBaseAgain) {
  Case base;
  UpdateTrayControls(base.env);
  base.form.Unit(Var::HT).UserSelect(3);
  base.form.Field(Var::Denl).SetText("800");
  const std::string expected = StateOf(base.form);

  Case used;
  UpdateTrayControls(used.env);
  test::EnterSieveCase(used.form);
  used.form.Unit(Var::D).UserSelect(3);
  used.form.Field(Var::Hw).SetValueSI(0.06);
  // A pass that stops leaves its state too.
  auto pass = [&used] {
    try {
      used.Pass();
    } catch (const EAbort&) {
    }
  };
  for (int i = 0; i < 3; ++i)
    pass();
  used.form.TrayType().SetItemIndex(3);
  UpdateTrayControls(used.env);
  pass();
  used.form.MemoMessage().Add("a line of the used case");
  ASSERT_NE(StateOf(used.form), expected);

  int hooks = 0;
  used.form.OnModifiedChanged = [&hooks](bool) { ++hooks; };
  for (const auto& c : used.form.Components())
    c->SetObserver([&hooks] { ++hooks; });
  used.form.CopyStateFrom(base.form);
  EXPECT_EQ(StateOf(used.form), expected);
  EXPECT_EQ(hooks, 0);
  // Its hooks are its own still: a change after the copy is told.
  used.form.Field(Var::HT).SetText("300");
  EXPECT_GT(hooks, 0);
  EXPECT_EQ(StateOf(base.form), expected);
}

TEST(CopyState, FormsBuiltOtherwiseAreRefused) {
  KolvaneForm base, other;
  other.RemoveComponent("HTU");
  EXPECT_THROW(other.CopyStateFrom(base), std::logic_error);
  EXPECT_THROW(base.CopyStateFrom(other), std::logic_error);
}

}  // namespace
}  // namespace kolvane
