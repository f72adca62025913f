#pragma once
// The two simulator link dialogs: views of the headless forms in links/, which hold the lists
// and do the work. A handler's error is shown and the dialog stays open.
#include <QDialog>
#include <functional>
#include <string_view>

#include "links/HysysForm.h"
#include "links/ProIIForm.h"

class QButtonGroup;
class QComboBox;
class QListWidget;
class QPushButton;

namespace kolvane {
class Host;
class KolvaneForm;
}  // namespace kolvane

namespace kolvane::links {
struct SimulatorLinks;
}

namespace kolvane::ui {

// Each use makes a new dialog and shows it modally; the caller runs the passes afterwards,
// whatever the dialog's result.
void RunProIIDialog(links::SimulatorLinks& links, KolvaneForm& mainForm, Host& host,
                    QWidget* parent);
void RunHysysDialog(links::SimulatorLinks& links, KolvaneForm& mainForm, Host& host,
                    QWidget* parent);

// What both dialogs share: the window's look, a handler's error shown with the dialog left open,
// the lists shown anew after every handler, and OK closing only after its handler succeeded.
class LinkDialog : public QDialog {
 protected:
  LinkDialog(Host& host, std::string_view caption, QWidget* parent);

  template <class F>
  void Handle(F&& handler);
  void ConnectButtons(QPushButton* ok, QPushButton* cancel, std::function<void()> okHandler,
                      std::function<void()> formClose);
  // Shows the model's lists and choices; `showing_` is set meanwhile, so the widgets' change
  // signals are not taken for the user's.
  virtual void ShowModel() = 0;

  Host& host_;
  bool showing_ = false;
};

class TFormProii : public LinkDialog {
  Q_OBJECT
 public:
  TFormProii(links::ProIIForm& model, KolvaneForm& mainForm, Host& host, QWidget* parent = nullptr);

  QListWidget* ListColumns() const { return listColumns_; }
  QListWidget* ListBoxColumnData() const { return listBoxColumnData_; }
  QListWidget* ListData() const { return listData_; }
  QComboBox* StageIndex() const { return stageIndex_; }
  QButtonGroup* RGModal() const { return rgModal_; }
  QPushButton* BOpen() const { return bOpen_; }
  QPushButton* BGetData() const { return bGetData_; }
  QPushButton* BOK() const { return bOK_; }
  QPushButton* BCancel() const { return bCancel_; }

 private:
  void ShowModel() override;

  links::ProIIForm& model_;
  QListWidget* listColumns_ = nullptr;
  QListWidget* listBoxColumnData_ = nullptr;
  QListWidget* listData_ = nullptr;
  QComboBox* stageIndex_ = nullptr;
  QButtonGroup* rgModal_ = nullptr;
  QPushButton* bOpen_ = nullptr;
  QPushButton* bGetData_ = nullptr;
  QPushButton* bOK_ = nullptr;
  QPushButton* bCancel_ = nullptr;
};

class TFormHysys : public LinkDialog {
  Q_OBJECT
 public:
  // Runs the model's FormCreate: it may offer a profile file and lists the columns.
  TFormHysys(links::HysysForm& model, KolvaneForm& mainForm, Host& host, QWidget* parent = nullptr);

  QListWidget* ListColumns() const { return listColumns_; }
  QListWidget* ListData() const { return listData_; }
  QComboBox* CBStageIndex() const { return stageIndex_; }
  QButtonGroup* RGModal() const { return rgModal_; }
  QPushButton* BGetData() const { return bGetData_; }
  QPushButton* BOK() const { return bOK_; }
  QPushButton* BCancel() const { return bCancel_; }

 private:
  void ShowModel() override;

  links::HysysForm& model_;
  QListWidget* listColumns_ = nullptr;
  QListWidget* listData_ = nullptr;
  QComboBox* stageIndex_ = nullptr;
  QButtonGroup* rgModal_ = nullptr;
  QPushButton* bGetData_ = nullptr;
  QPushButton* bOK_ = nullptr;
  QPushButton* bCancel_ = nullptr;
};

}  // namespace kolvane::ui
