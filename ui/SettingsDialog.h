#pragma once
// The settings dialog: the five value lists of the settings model as two-column tables. The keys
// are fixed; a value edit goes straight into the model, so it counts from the next pass.
#include <QDialog>
#include <string>
#include <vector>

class QTableWidget;
class QPushButton;

namespace kolvane {
class Host;
class TFormParams;
class TValueList;
}  // namespace kolvane

namespace kolvane::ui {

class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  SettingsDialog(TFormParams& params, Host& host, QWidget* parent = nullptr);

  // The table of a list by its component name ("DSVL"), or nullptr.
  QTableWidget* Table(const QString& name) const;
  QPushButton* SaveButton() const { return save_; }
  QPushButton* RestoreButton() const { return restore_; }
  QPushButton* CloseButton() const { return close_; }

 signals:
  // A value edit or the restore changed what the next pass reads.
  void ValuesChanged();

 private:
  QWidget* ListView(TValueList& list);
  // Shows the lists' values again after the model changed them.
  void ShowValues();
  // Every value of every list, to tell whether the restore changed one.
  std::vector<std::string> Values() const;

  TFormParams& params_;
  Host& host_;
  QPushButton* save_ = nullptr;
  QPushButton* restore_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace kolvane::ui
