#include "ui/PickListDialog.h"

#include "ui/Fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolvane::ui {

TFormPickList::TFormPickList(const QString& caption, const QString& prompt,
                             const std::vector<std::string>& items, const QString& start,
                             QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  setFont(ProgramFont());

  auto* rows = new QVBoxLayout(this);
  rows->addWidget(new QLabel(prompt, this));
  list_ = new QListWidget(this);
  rows->addWidget(list_);
  auto* inputRow = new QHBoxLayout;
  inputRow->addWidget(new QLabel("输入：", this));
  edit_ = new QLineEdit(this);
  inputRow->addWidget(edit_, 1);
  rows->addLayout(inputRow);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = new QPushButton("&O 确定", this);
  ok_->setDefault(true);
  cancel_ = new QPushButton("&C 取消", this);
  cancel_->setAutoDefault(false);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  rows->addLayout(buttons);
  rows->setSizeConstraint(QLayout::SetFixedSize);
  list_->setFixedSize(287, 80);

  int selected = -1;
  for (const std::string& text : items) {
    const QString item = QString::fromStdString(text);
    if (selected < 0 && item.compare(start, Qt::CaseInsensitive) == 0) selected = list_->count();
    list_->addItem(item);
  }
  if (selected < 0) selected = 0;
  if (list_->count() > 0) list_->setCurrentRow(selected);
  // The start text stands even when the list does not hold it.
  edit_->setText(start);

  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { edit_->setText(item->text()); });
  // A double-click takes the entry and answers at once.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    edit_->setText(item->text());
    accept();
  });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFormPickList::PickStr() const {
  return edit_->text();
}

}  // namespace kolvane::ui
