#pragma once
// The main window: the views of the form model, the pictures, the message line and the menus.
// All state lives in the models; the window only wires them to widgets and runs the passes.
#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "core/Calculation.h"
#include "core/KolvaneForm.h"
#include "diagrams/LoadDiagramPainter.h"
#include "project/MruUnit.h"
#include "project/ProjectCommands.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTextEdit;
class QGroupBox;
class QGridLayout;

namespace kolvane {
class TFormParams;
}

namespace kolvane::ui {

class NumericField;

class TFormKolvane : public QMainWindow {
  Q_OBJECT
 public:
  TFormKolvane(const TFormParams& params, CapacityFactorSource& cfactor, Host& host,
               std::filesystem::path programDir, QWidget* parent = nullptr);
  ~TFormKolvane() override;

  KolvaneForm& Form() { return form_; }
  CalcEnv& Env() { return env_; }
  ProjectCommands& Commands() { return commands_; }
  // The widget that shows a component, or nullptr.
  QWidget* WidgetFor(const TComponent& component) const;
  NumericField* FieldWidget(Var v) const;
  QPlainTextEdit* MessageLine() const { return messageLine_; }
  QAction* SaveAction() const { return saveAction_; }
  QTabWidget* Pages() const { return pages_; }
  // Shows the control, switching to its page, and gives it the focus.
  void FocusComponent(const TComponent& component);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPages();
  void BuildTrayGroup(QWidget* parent);
  void BuildMenus();
  QGroupBox* FieldGroupBox(const QString& title, FieldGroup group, int firstColumnEnd);
  void AddField(QGridLayout* grid, int row, int column, Var v);
  // Leaving a numeric field: the common pass, its errors shown, the pictures redrawn.
  void LeaveField();
  void ShowPictures();
  void ShowMessages();
  void About();
  void Exit();
  // Runs a command with the default error handling of the window.
  template <class F>
  void Guarded(F&& command);

  KolvaneForm form_;
  Host& host_;
  CalcEnv env_;
  LoadDiagramPainter painter_;
  TMostRecentFiles recent_;
  ProjectCommands commands_;
  std::unordered_map<const TComponent*, QWidget*> widgets_;

  QTabWidget* pages_ = nullptr;
  QTextEdit* report_ = nullptr;
  QPlainTextEdit* messageLine_ = nullptr;
  QLabel* diagram_ = nullptr;
  QLabel* plan_ = nullptr;
  QLabel* statusPanels_[3] = {};
  QAction* saveAction_ = nullptr;
};

}  // namespace kolvane::ui
