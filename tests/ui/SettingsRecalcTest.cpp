// A settings change counts at once: the window computes the case again with it, through its
// usual path, so stops and errors are shown and the status bar follows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <string>

#include "core/CommonPass.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/SettingsDialog.h"

namespace kolvane::ui {
namespace {

class SettingsRecalcTest : public MainWindowTest {
 protected:
  // The sieve case with the tray spacing left to the pass, which takes it from DefHT.
  void SetUp() override {
    MainWindowTest::SetUp();
    RunSieveCase();
    NumericField* ht = window->FieldWidget(Var::HT);
    ht->setFocus(Qt::TabFocusReason);
    ht->selectAll();
    QTest::keyClick(ht, Qt::Key_Backspace);
    QTest::keyClick(ht, Qt::Key_Return);
    ASSERT_EQ(window->Env().status.outcome, PassOutcome::Succeeded);
    ASSERT_TRUE(window->Form().Field(Var::HT).ProgramValue());
    ASSERT_EQ(window->Form().Field(Var::HT).Text(), "0.45");
  }

  // Opens the dialog from the tools menu and runs `use` on it while it is up.
  void WithSettingsDialog(std::function<void(SettingsDialog&)> use) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
      if (dialog) {
        use(*dialog);
        ran = true;
        dialog->CloseButton()->click();
      }
    });
    Item(Menu("&U 工具"), "&M 系统设置")->trigger();
    ASSERT_TRUE(ran);
  }

  void TypeValue(SettingsDialog& dialog, const char* list, const char* key, const char* text) {
    const int row = params->FindList(list)->IndexOf(key);
    ASSERT_GE(row, 0) << key;
    dialog.Table(list)->item(row, 1)->setText(QString::fromUtf8(text));
  }

  // Whether a pass ran since the last call: each pass starts the message line afresh.
  bool PassRan() {
    const auto& lines = window->Form().MemoMessage().Lines();
    const bool ran = !lines.empty() && lines.front() == kCalcStarted;
    window->Form().MemoMessage().Clear();
    return ran;
  }
};

TEST_F(SettingsRecalcTest, AChangedValueComputesTheCaseAgain) {
  struct Step {
    const char* name;
    const char* list;
    const char* key;
    const char* value;
    bool passRuns;
    PassOutcome outcome;
    const char* spacing;  // HTD after the step
  };
  const Step steps[] = {
      // The spacing for a column of about 0.92 m comes from the row "1600".
      {"the spacing the pass guesses", "DefHT", "1600", "500", true, PassOutcome::Succeeded, "0.5"},
      {"the same value again", "DefHT", "1600", "500", false, PassOutcome::Succeeded, "0.5"},
      {"a list the pass does not read the row of", "DefHT", "4800", "1100", true,
       PassOutcome::Succeeded, "0.5"},
      {"a liquid load limit no number of passes meets", "DefaultVL", "最大液流强度", "1", true,
       PassOutcome::Stopped, "0.5"},
      // The form is as it was at the stop; only the settings tell the pass it may succeed now.
      {"the limit back", "DefaultVL", "最大液流强度", "100", true, PassOutcome::Succeeded, "0.5"},
      {"a residence time that is no number", "DefaultVL", "降液管停留时间", "abc", true,
       PassOutcome::Failed, "0.5"},
  };
  PassRan();
  WithSettingsDialog([&](SettingsDialog& dialog) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      host.boxes.clear();
      TypeValue(dialog, step.list, step.key, step.value);
      EXPECT_EQ(PassRan(), step.passRuns);
      EXPECT_EQ(window->Env().status.outcome, step.outcome);
      EXPECT_EQ(window->Form().Field(Var::HT).Text(), step.spacing);
      // A stop or an error is shown as the pass's are after a field is left.
      EXPECT_EQ(host.boxes.size(), step.outcome == PassOutcome::Succeeded ? 0u : 1u);
      EXPECT_EQ(window->StatusPanel(0)->text().isEmpty(), !window->Env().status.OutOfDate());
    }
    // The restore brings back the broken cell, and with it results that follow from the inputs.
    host.boxes.clear();
    dialog.RestoreButton()->click();
    EXPECT_TRUE(PassRan());
    EXPECT_EQ(window->Env().status.outcome, PassOutcome::Succeeded);
    EXPECT_TRUE(window->StatusPanel(0)->text().isEmpty());
    // A restore that changes nothing starts no pass.
    dialog.RestoreButton()->click();
    EXPECT_FALSE(PassRan());
  });
}

}  // namespace
}  // namespace kolvane::ui
