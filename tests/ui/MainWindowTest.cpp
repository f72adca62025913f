#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "chart/xycommon.h"
#include "core/CommonPass.h"
#include "core/HttpCapacityFactor.h"
#include "settings/UnitParams.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SieveCase.h"
#include "ui/MainWindow.h"
#include "ui/NumericField.h"

namespace kolvane::ui {
namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    std::filesystem::path programDir = dir.path().toStdString();
    params = std::make_unique<TFormParams>(programDir / "Params.ini");
    window = std::make_unique<TFormKolvane>(*params, *cfactor, host, programDir);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  // Types into a field the way the user does: focus, replace the text, key by key.
  void Type(Var v, const QString& text) {
    NumericField* w = window->FieldWidget(v);
    w->setFocus(Qt::TabFocusReason);
    w->selectAll();
    QTest::keyClicks(w, text);
  }

  QTemporaryDir dir;
  test::ScriptedHost host;
  std::unique_ptr<CapacityFactorSource> cfactor = MakeCapacityFactorSource("");
  std::unique_ptr<TFormParams> params;
  std::unique_ptr<TFormKolvane> window;
};

TEST_F(MainWindowTest, OpensWithTheCaptionOnTheCommonDataPage) {
  EXPECT_EQ(window->windowTitle().toStdString(), kAppCaption);
  EXPECT_EQ(window->Pages()->currentIndex(), 1);
  EXPECT_FALSE(window->SaveAction()->isEnabled());
  EXPECT_FALSE(window->Form().RecalcPending());
}

TEST_F(MainWindowTest, TypingTheLastSieveInputAndPressingEnterRunsThePass) {
  // Every input but the last straight into the model, the last one key by key, so that one
  // pass sees the complete case.
  test::EnterSieveCase(window->Form());
  const auto& [lastVar, lastText] = test::kSieveCaseInputs[std::size(test::kSieveCaseInputs) - 1];
  window->Form().Field(lastVar).SetText("");
  window->Form().SetRecalcPending(false);
  Type(lastVar, QString::fromUtf8(lastText));
  ASSERT_EQ(window->Form().Field(lastVar).Text(), lastText);
  EXPECT_TRUE(window->Form().RecalcPending());
  NumericField* last = window->FieldWidget(lastVar);
  QTest::keyClick(last, Qt::Key_Return);

  // Enter left the field, so the pass ran and cleared the flag.
  EXPECT_FALSE(last->hasFocus());
  EXPECT_FALSE(window->Form().RecalcPending());
  QString messages = window->MessageLine()->toPlainText();
  EXPECT_TRUE(messages.contains(kCalcStarted)) << messages.toStdString();
  EXPECT_TRUE(messages.contains(kCalcSucceeded)) << messages.toStdString();
  EXPECT_TRUE(window->SaveAction()->isEnabled());

  NumericField* dd = window->FieldWidget(Var::D);
  const TEditD& model = window->Form().Field(Var::D);
  EXPECT_FALSE(model.Text().empty());
  EXPECT_TRUE(dd->isReadOnly());
  EXPECT_EQ(model.Color(), RelationColor(6));
  EXPECT_EQ(dd->palette().color(QPalette::Base), chart::ToQColor(RelationColor(6)));
  EXPECT_EQ(dd->cursor().shape(), Qt::ForbiddenCursor);
  // Not focused: the short form, while the model keeps every digit.
  EXPECT_EQ(dd->text().toStdString(), model.DrawShownText());
}

TEST_F(MainWindowTest, DecimalPointAloneLeavesTheCalculationAlone) {
  Type(Var::Denv, "15");
  NumericField* w = window->FieldWidget(Var::Denv);
  window->Form().SetRecalcPending(false);
  w->setCursorPosition(1);
  QTest::keyClick(w, '.');
  EXPECT_EQ(window->Form().Field(Var::Denv).Text(), "1.5");
  EXPECT_FALSE(window->Form().RecalcPending());
  QTest::keyClick(w, '7');
  EXPECT_TRUE(window->Form().RecalcPending());
}

TEST_F(MainWindowTest, FocusedFieldShowsTheStoredTextAndTheShortFormWhenLeft) {
  Type(Var::Denv, "0.333333333333333");
  NumericField* w = window->FieldWidget(Var::Denv);
  EXPECT_EQ(w->text(), "0.333333333333333");
  window->FieldWidget(Var::Vs)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(w->text(), "0.3333333");
  EXPECT_EQ(window->Form().Field(Var::Denv).Text(), "0.333333333333333");
}

TEST_F(MainWindowTest, AnEmptyMustFieldShowsMustInput) {
  const TEditD& model = window->Form().Field(Var::Denv);
  ASSERT_TRUE(model.Text().empty());
  ASSERT_FALSE(model.MyResolved());
  EXPECT_EQ(window->FieldWidget(Var::Denv)->text(), kMustInput);
}

TEST_F(MainWindowTest, ModelChangesReachTheWidget) {
  TEditD& model = window->Form().Field(Var::Hw);
  model.SetReadOnly(true);
  model.SetColor(clSilver);
  model.SetEnabled(false);
  NumericField* w = window->FieldWidget(Var::Hw);
  EXPECT_TRUE(w->isReadOnly());
  EXPECT_FALSE(w->isEnabled());
  EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::Base), chart::ToQColor(clSilver));
  EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::Text), chart::ToQColor(clGray));
}

TEST_F(MainWindowTest, UnitSelectorsAreOutOfTheTabChain) {
  QWidget* unit = window->WidgetFor(window->Form().Unit(Var::Denv));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->focusPolicy(), Qt::ClickFocus);
  // Down from one field reaches a field, never a unit selector.
  NumericField* w = window->FieldWidget(Var::Denv);
  w->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w, Qt::Key_Down);
  EXPECT_NE(QApplication::focusWidget(), w);
  EXPECT_NE(dynamic_cast<NumericField*>(QApplication::focusWidget()), nullptr);
}

TEST_F(MainWindowTest, ChoosingAUnitRescalesTheField) {
  TEditD& model = window->Form().Field(Var::HT);
  model.SetText("0.45");
  auto* unit = qobject_cast<QComboBox*>(window->WidgetFor(window->Form().Unit(Var::HT)));
  ASSERT_NE(unit, nullptr);
  int mm = unit->findText("mm");
  ASSERT_GE(mm, 0);
  unit->activated(mm);
  EXPECT_EQ(model.Text(), "450");
  EXPECT_EQ(window->FieldWidget(Var::HT)->text(), "450");
}

TEST_F(MainWindowTest, AboutShowsTheWelcomeBox) {
  // The About command is the menu bar's own action.
  QAction* about = nullptr;
  for (QAction* a : window->menuBar()->actions())
    if (a->text() == "&A 关于") about = a;
  ASSERT_NE(about, nullptr);
  about->trigger();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].caption, "欢迎使用");
  EXPECT_TRUE(host.boxes[0].text.starts_with(kAppCaption));
}

}  // namespace
}  // namespace kolvane::ui
