// The way a user works in the window: each reference case typed field by field in random
// orders, each field left by Tab or Enter, the tray type picked from its list at some point and
// a field's unit changed on the way and chosen back at the end. The case must settle where the
// same inputs entered at once settle, its solved relations must hold, and every field must show
// its model's text.
#include <QComboBox>
#include <QTest>
#include <random>

#include "core/SmithCorrelation.h"
#include "core/TrayTypePass.h"
#include "diagrams/LoadDiagramLines.h"
#include "tests/support/CaseChecks.h"
#include "tests/support/CaseOnForm.h"
#include "tests/support/TypedCases.h"
#include "tests/ui/MainWindowFixture.h"

namespace kolvane::ui {
namespace {

using test::TypedCase;

std::vector<std::string> Texts(const KolvaneForm& form) {
  std::vector<std::string> texts;
  for (const VariableDef& def : Variables())
    texts.push_back(form.Field(def.var).Text());
  return texts;
}

// The same inputs entered at once on a form of its own, then passes until the case settles.
// The load performance diagram's lines are computed as the window's would be: they write the
// operating limits, weeping and downcomer flooding.
struct AtOnce : test::CaseOnForm<SmithCapacityFactor> {
  LoadDiagramLines lines{env};
  explicit AtOnce(const TypedCase& c) {
    env.loadDiagramPaint = [this] { lines.LoadDiagramPaint(); };
    UpdateTrayControls(env);
    form.TrayType().SetItemIndex(c.trayType);
    form.Arrangement().SetItemIndex(c.arrangement);
    form.ValveWeight().SetItemIndex(c.valveWeight);
    for (const auto& [v, text] : c.inputs)
      form.Field(v).SetText(text);
    for (int i = 0; i < 10; ++i) {
      const std::vector<std::string> before = Texts(form);
      try {
        Pass();
      } catch (const std::exception&) {
      }
      if (Texts(form) == before) break;
    }
  }
};

class TypingInTheWindow : public MainWindowTest, public ::testing::WithParamInterface<TypedCase> {
 protected:
  QComboBox* List(const TComponent& model) const {
    return qobject_cast<QComboBox*>(window->WidgetFor(model));
  }
  void Pick(const TComponent& model, int index) {
    QComboBox* list = List(model);
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(index);
    list->activated(index);
  }
};

TEST_P(TypingInTheWindow, AnyOrderSettlesWhereEnteringAtOnceDoes) {
  const TypedCase& c = GetParam();
  const AtOnce atOnce(c);
  ASSERT_EQ(atOnce.env.status.outcome, PassOutcome::Succeeded) << atOnce.env.status.Why();
  std::mt19937 random(std::hash<std::string>{}(c.name) % 100000 + 20261213);
  for (int order = 0; order < 2; ++order) {
    const std::string path = c.name + ", order " + std::to_string(order);
    SCOPED_TRACE(path);
    window = std::make_unique<TFormKolvane>(*params, *cfactor, host, ProgramDir());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    std::vector<std::pair<Var, std::string>> inputs = c.inputs;
    std::shuffle(inputs.begin(), inputs.end(), random);
    const size_t pickAt = std::uniform_int_distribution<size_t>(0, inputs.size())(random);
    // An input whose unit the user changes right after typing it, and chooses back at the end.
    const size_t unitAt = std::uniform_int_distribution<size_t>(0, inputs.size() - 1)(random);
    const Var unitVar = inputs[unitAt].first;
    const int unitWas = window->Form().Unit(unitVar).ItemIndex();
    KolvaneForm& form = window->Form();
    for (size_t i = 0; i <= inputs.size(); ++i) {
      if (i == pickAt) {
        Pick(form.Arrangement(), c.arrangement);
        if (form.ValveWeight().Enabled()) Pick(form.ValveWeight(), c.valveWeight);
        Pick(form.TrayType(), c.trayType);
        // The valve weight is offered once a valve tray is chosen.
        if (form.ValveWeight().Enabled()) Pick(form.ValveWeight(), c.valveWeight);
      }
      if (i == inputs.size()) break;
      const auto& [v, text] = inputs[i];
      Type(v, QString::fromStdString(text));
      // An input left empty: what is in the field is deleted.
      if (text.empty()) QTest::keyClick(window->FieldWidget(v), Qt::Key_Delete);
      QTest::keyClick(window->FieldWidget(v), random() % 2 ? Qt::Key_Tab : Qt::Key_Return);
      if (i == unitAt) {
        const int other = unitWas == 0 ? 1 : 0;
        if (List(form.Unit(v))->count() > 1) Pick(form.Unit(v), other);
      }
    }
    if (form.Unit(unitVar).ItemIndex() != unitWas) Pick(form.Unit(unitVar), unitWas);
    // The user computes again until nothing changes.
    for (int i = 0; i < 10; ++i) {
      const std::vector<std::string> before = Texts(form);
      Item(Menu("&U 工具"), "&C 重新计算")->trigger();
      if (Texts(form) == before) break;
    }
    test::ExpectSameCase(form, window->Env().status, atOnce.form, atOnce.env.status, path);
    test::ExpectRelationsHold(form, window->Env().status, path);
    // The field being typed into shows the whole text; the others the short number.
    for (const VariableDef& def : Variables()) {
      const TEditD& model = form.Field(def.var);
      const NumericField* w = window->FieldWidget(def.var);
      EXPECT_EQ(w->text().toStdString(), w->hasFocus() ? model.Text() : model.DrawShownText())
          << path << ": " << def.stem;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TypingInTheWindow, ::testing::ValuesIn(test::ReferenceTypedCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kolvane::ui
