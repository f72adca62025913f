#pragma once
// The pick list: standard values offered in a list, the answer taken from the input line, so the
// user may also type a value the list lacks.
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kolvane::ui {

class TFormPickList : public QDialog {
  Q_OBJECT
 public:
  TFormPickList(const QString& caption, const QString& prompt,
                const std::vector<std::string>& items, const QString& start,
                QWidget* parent = nullptr);

  // The input line as it stands; the answer once the dialog was accepted.
  QString PickStr() const;

  QListWidget* PickListBox() const { return list_; }
  QLineEdit* LEPickStr() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  QListWidget* list_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kolvane::ui
