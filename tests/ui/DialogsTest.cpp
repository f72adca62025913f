#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <filesystem>

#include "settings/UnitParams.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/TestFiles.h"
#include "ui/ColorLegendDialog.h"
#include "ui/PickListDialog.h"
#include "ui/QtHost.h"
#include "ui/QtTranslations.h"
#include "ui/SettingsDialog.h"

namespace kolvane::ui {
namespace {

const std::vector<std::string> kPitches = {"75", "100", "125", "150"};

TEST(PickListDialogTest, SelectsTheStartTextAndShowsItInTheInputLine) {
  TFormPickList dialog("Kolvane 参数选择", "选择孔（浮阀）间距(mm)：", kPitches, "125");
  EXPECT_EQ(dialog.windowTitle(), "Kolvane 参数选择");
  EXPECT_EQ(dialog.PickListBox()->count(), 4);
  EXPECT_EQ(dialog.PickListBox()->currentRow(), 2);
  EXPECT_EQ(dialog.LEPickStr()->text(), "125");
}

TEST(PickListDialogTest, StartTextOutsideTheListStaysInTheInputLine) {
  TFormPickList dialog("t", "p", kPitches, "90");
  EXPECT_EQ(dialog.PickListBox()->currentRow(), 0);
  EXPECT_EQ(dialog.LEPickStr()->text(), "90");
}

TEST(PickListDialogTest, ClickingAnEntryCopiesItAndTheEditWins) {
  TFormPickList dialog("t", "p", kPitches, "75");
  dialog.show();
  QListWidget* list = dialog.PickListBox();
  QListWidgetItem* item = list->item(3);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  EXPECT_EQ(dialog.LEPickStr()->text(), "150");
  dialog.LEPickStr()->setText("160");
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.PickStr(), "160");
}

TEST(PickListDialogTest, CancelRejects) {
  TFormPickList dialog("t", "p", kPitches, "75");
  dialog.show();
  dialog.LEPickStr()->setText("160");
  QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(PickListDialogTest, DoubleClickingAnEntryAcceptsIt) {
  // Double-clicking one entry after typing another: the entry clicked is the answer.
  TFormPickList dialog("t", "p", kPitches, "75");
  dialog.show();
  dialog.LEPickStr()->setText("160");
  QListWidget* list = dialog.PickListBox();
  const QPoint at = list->visualItemRect(list->item(2)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.PickStr(), "125");
}

TEST(QtTranslationsTest, QtsOwnButtonsSpeakChinese) {
  QTranslator* translator = InstallQtTranslations(*qApp);
  ASSERT_NE(translator, nullptr) << "Qt's zh_CN translations (qt6-translations-l10n) are missing";
  struct Case {
    QMessageBox::StandardButton button;
    const char* chinese;
  } cases[] = {{QMessageBox::Yes, "是"},
               {QMessageBox::No, "否"},
               {QMessageBox::Cancel, "取消"},
               {QMessageBox::Ok, "确定"}};
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel |
                         QMessageBox::Ok);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chinese);
    ASSERT_NE(box.button(c.button), nullptr);
    EXPECT_TRUE(box.button(c.button)->text().contains(QString::fromUtf8(c.chinese)))
        << box.button(c.button)->text().toStdString();
  }
  // Qt's own file dialog too.
  QFileDialog files;
  files.setOption(QFileDialog::DontUseNativeDialog);
  auto* lookIn = files.findChild<QLabel*>("lookInLabel");
  ASSERT_NE(lookIn, nullptr);
  EXPECT_TRUE(lookIn->text().contains(QStringLiteral("查找"))) << lookIn->text().toStdString();
  QCoreApplication::removeTranslator(translator);
  delete translator;
  QMessageBox english;
  english.setStandardButtons(QMessageBox::Yes);
  EXPECT_EQ(english.button(QMessageBox::Yes)->text(), "&Yes");
}

TEST(ColorLegendTest, ExplainsEveryStateOfAField) {
  ColorLegendDialog legend;
  const QString all = legend.Entries().join('\n');
  for (int relation = 1; relation <= 7; ++relation)
    EXPECT_TRUE(all.contains(QStringLiteral("由关系%1求出").arg(relation))) << relation;
  for (const char* state : {"白色：输入", "银灰色：由公式算出", "结果已过期", "不是数字", "不可用"})
    EXPECT_TRUE(all.contains(QString::fromUtf8(state))) << state;
}

// Presses a button of the modal pick list once it is up.
void AnswerPickList(bool ok, const QString& text) {
  QTimer::singleShot(0, [ok, text] {
    auto* dialog = qobject_cast<TFormPickList*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    if (!text.isNull()) dialog->LEPickStr()->setText(text);
    (ok ? dialog->OkButton() : dialog->CancelButton())->click();
  });
}

TEST(PickListDialogTest, HostReturnsTheInputLineOnOkAndNothingOnCancel) {
  QtHost host;
  AnswerPickList(true, "110");
  EXPECT_EQ(host.PickFromList("t", "p", kPitches, "75"), std::optional<std::string>("110"));
  AnswerPickList(true, QString());
  EXPECT_EQ(host.PickFromList("t", "p", kPitches, "75"), std::optional<std::string>("75"));
  AnswerPickList(false, "110");
  EXPECT_EQ(host.PickFromList("t", "p", kPitches, "75"), std::nullopt);
  AnswerPickList(true, "");  // an emptied input line is the answer; the caller decides
  EXPECT_EQ(host.PickFromList("t", "p", kPitches, "75"), std::optional<std::string>(""));
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    file = std::filesystem::path(dir.path().toStdString()) / "Params.ini";
    params = std::make_unique<TFormParams>(file);
    dialog = std::make_unique<SettingsDialog>(*params, host);
  }

  QTemporaryDir dir;
  std::filesystem::path file;
  test::ScriptedHost host;
  std::unique_ptr<TFormParams> params;
  std::unique_ptr<SettingsDialog> dialog;
};

TEST_F(SettingsDialogTest, ShowsEveryListWithReadOnlyKeys) {
  EXPECT_EQ(dialog->windowTitle(), "系统设置");
  for (const char* name : {"DSVL", "DefHT", "BlockVL", "VTVL", "DefaultVL"}) {
    QTableWidget* table = dialog->Table(name);
    ASSERT_NE(table, nullptr) << name;
    const TValueList& list = *params->FindList(name);
    ASSERT_EQ(table->rowCount(), static_cast<int>(list.RowCount())) << name;
    ASSERT_EQ(table->columnCount(), 2);
    for (int row = 0; row < table->rowCount(); ++row) {
      EXPECT_FALSE(table->item(row, 0)->flags() & Qt::ItemIsEditable) << name << row;
      EXPECT_TRUE(table->item(row, 1)->flags() & Qt::ItemIsEditable) << name << row;
      EXPECT_EQ(table->item(row, 0)->text().toStdString(),
                list.Rows()[static_cast<std::size_t>(row)].key);
    }
  }
}

TEST_F(SettingsDialogTest, ValueEditGoesIntoTheListAndSaveWritesIt) {
  QTableWidget* table = dialog->Table("DefHT");
  ASSERT_NE(table, nullptr);
  const std::string key = params->DefHT().Rows()[1].key;
  table->item(1, 1)->setText("777");
  EXPECT_EQ(params->DefHT().Rows()[1].value, "777");
  dialog->SaveButton()->click();
  EXPECT_TRUE(host.boxes.empty());
  TFormParams reloaded(file);
  EXPECT_EQ(reloaded.DefHT().Value(key), "777");
}

TEST_F(SettingsDialogTest, KeyCellOpensNoEditor) {
  dialog->show();
  QTableWidget* table = dialog->Table("DefaultVL");
  ASSERT_NE(table, nullptr);
  const std::string key = params->DefaultVL().Rows()[0].key;
  table->setCurrentCell(0, 0);
  table->editItem(table->item(0, 0));
  EXPECT_EQ(table->findChild<QLineEdit*>(), nullptr);
  table->setCurrentCell(0, 1);
  table->editItem(table->item(0, 1));
  EXPECT_NE(table->findChild<QLineEdit*>(), nullptr);
  EXPECT_EQ(params->DefaultVL().Rows()[0].key, key);
}

TEST_F(SettingsDialogTest, RefusesResizing) {
  dialog->show();
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
}

TEST_F(SettingsDialogTest, LineBreaksInAValueAreShownAsTheListKeepsThem) {
  QTableWidget* table = dialog->Table("DSVL");
  ASSERT_NE(table, nullptr);
  table->item(0, 1)->setText("1\n2");
  EXPECT_EQ(table->item(0, 1)->text().toStdString(), params->DSVL().Rows()[0].value);
  EXPECT_EQ(params->DSVL().Rows()[0].value.find('\n'), std::string::npos);
}

TEST_F(SettingsDialogTest, SaveErrorIsShownThroughTheHost) {
  // A directory where the file should be cannot be replaced by a file.
  std::filesystem::create_directory(file);
  dialog->SaveButton()->click();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].icon, MsgIcon::Error);
}

TEST_F(SettingsDialogTest, RestoreDefaultsDeletesTheFile) {
  dialog->SaveButton()->click();
  ASSERT_TRUE(std::filesystem::exists(file));
  dialog->RestoreButton()->click();
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The value typed last into a table cell, as the user does it.
void TypeValue(QTableWidget* table, const TValueList& list, const char* key, const char* text) {
  const int row = list.IndexOf(key);
  ASSERT_GE(row, 0) << key;
  table->item(row, 1)->setText(QString::fromUtf8(text));
}

TEST_F(SettingsDialogTest, SaveRefusesACellThatIsNoUsableNumber) {
  struct Case {
    const char* list;
    const char* key;
    const char* typed;
    const char* named;  // list, row and column as the message names them
  };
  const Case cases[] = {
      {"DefaultVL", "降液管停留时间", "abc",
       "杂项 行 \"降液管停留时间\" 列 \"数值\": 'abc' 不是数字"},
      {"DefaultVL", "降液管停留时间", "0", "杂项 行 \"降液管停留时间\" 列 \"数值\": '0' 超出范围"},
      {"DefHT", "800", "-1", "板间距参数 行 \"800\" 列 \"板间距\": '-1' 超出范围"},
      {"BlockVL", "800", "1e308", "塔板分块参数 行 \"800\" 列 \"步长\": '1e308' 超出范围"},
  };
  dialog->SaveButton()->click();  // a file the refused saves must not touch
  const std::string before = test::ReadBytes(file);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.typed);
    host.boxes.clear();
    const TValueList& list = *params->FindList(c.list);
    const std::string kept = list.Value(c.key);
    TypeValue(dialog->Table(c.list), list, c.key, c.typed);
    dialog->SaveButton()->click();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].icon, MsgIcon::Error);
    EXPECT_TRUE(test::Contains(host.boxes[0].text, c.named)) << host.boxes[0].text;
    EXPECT_EQ(test::ReadBytes(file), before);
    TypeValue(dialog->Table(c.list), list, c.key, kept.c_str());
  }
}

TEST_F(SettingsDialogTest, RestoreDefaultsBringsBackWhatTheCalculationCanUse) {
  QTableWidget* table = dialog->Table("DefaultVL");
  TypeValue(table, params->DefaultVL(), "降液管停留时间", "abc");
  TypeValue(table, params->DefaultVL(), "最大液流强度", "120");
  dialog->SaveButton()->click();
  EXPECT_FALSE(std::filesystem::exists(file));
  dialog->RestoreButton()->click();
  EXPECT_EQ(params->DefaultNumber("降液管停留时间"), 5);
  const int row = params->DefaultVL().IndexOf("降液管停留时间");
  EXPECT_EQ(table->item(row, 1)->text(), "5");
  // A usable edit waits for the restart, as the message says.
  EXPECT_EQ(params->DefaultValue("最大液流强度"), "120");
  dialog->SaveButton()->click();
  EXPECT_EQ(TFormParams(file).DefaultValue("降液管停留时间"), "5");
}

TEST_F(SettingsDialogTest, CloseEndsTheDialog) {
  dialog->show();
  dialog->CloseButton()->click();
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace kolvane::ui
