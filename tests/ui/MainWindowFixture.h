#pragma once
// The main window on the offscreen platform with a scripted host, and the user's ways of driving
// it: typing into fields, menus, toolbar buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <memory>
#include <string>

#include "core/HttpCapacityFactor.h"
#include "core/VariableCatalogue.h"
#include "settings/UnitParams.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SieveCase.h"
#include "ui/MainWindow.h"
#include "ui/NumericField.h"

namespace kolvane::ui {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    std::filesystem::path programDir = ProgramDir();
    std::filesystem::create_directories(programDir);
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

  // Enters the sieve case and runs the pass the way Enter in the last field does.
  void RunSieveCase() {
    test::EnterSieveCase(window->Form());
    const auto& [lastVar, lastText] = test::kSieveCaseInputs[std::size(test::kSieveCaseInputs) - 1];
    window->Form().Field(lastVar).SetText("");
    Type(lastVar, QString::fromUtf8(lastText));
    QTest::keyClick(window->FieldWidget(lastVar), Qt::Key_Return);
  }

  QMenu* Menu(const QString& title) const {
    for (QAction* a : window->menuBar()->actions())
      if (a->text() == title) return a->menu();
    return nullptr;
  }

  static QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (QAction* a : actions)
      captions << (a->isSeparator() ? QString("-") : a->text());
    return captions;
  }

  static QAction* Item(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
      if (a->text() == caption) return a;
    return nullptr;
  }

  QAction* ToolButton(const QString& hint) const {
    for (QAction* a : window->ToolBar()->actions())
      if (a->toolTip() == hint) return a;
    return nullptr;
  }

  // Chooses a tray type the way the user does, through the list's own signal.
  void ChooseTrayType(int type) {
    auto* list = qobject_cast<QComboBox*>(window->WidgetFor(window->Form().TrayType()));
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(type);
    list->activated(type);
  }

  // Every caption, of the fields and of the choice lists, shows its model's state.
  void ExpectLabelsFollowTheirModels() {
    for (const VariableDef& def : Variables()) {
      const TLabel& model = window->Form().Label(def.var);
      QWidget* label = window->WidgetFor(model);
      ASSERT_NE(label, nullptr) << def.stem;
      EXPECT_EQ(label->isEnabled(), model.Enabled()) << def.stem;
    }
    for (const ChoiceListDef& def : ChoiceLists()) {
      auto* model = window->Form().Find<TLabel>(def.labelName);
      ASSERT_NE(model, nullptr) << def.labelName;
      QWidget* label = window->WidgetFor(*model);
      ASSERT_NE(label, nullptr) << def.labelName;
      EXPECT_EQ(label->isEnabled(), model->Enabled()) << def.labelName;
    }
  }

  // Printouts of the window go to this PDF file in the scratch folder.
  std::unique_ptr<QPrinter> PdfPrinter(const QString& name) {
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath(name));
    window->printer = printer.get();
    return printer;
  }

  // The folder the window takes for the program's: Params.ini, Manual.pdf.
  virtual std::filesystem::path ProgramDir() const { return dir.path().toStdString(); }

  std::string TempFile(const char* name) const {
    return (std::filesystem::path(dir.path().toStdString()) / name).string();
  }

  QTemporaryDir dir;
  test::ScriptedHost host;
  std::unique_ptr<CapacityFactorSource> cfactor = MakeCapacityFactorSource("");
  std::unique_ptr<TFormParams> params;
  std::unique_ptr<TFormKolvane> window;
};

}  // namespace kolvane::ui
