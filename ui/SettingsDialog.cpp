#include "ui/SettingsDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Host.h"
#include "settings/UnitParams.h"

namespace kolvane::ui {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The list's keys, which cannot be edited, and its values, in the table.
void FillTable(QTableWidget& table, const TValueList& list) {
  const QSignalBlocker block(&table);
  table.setRowCount(static_cast<int>(list.RowCount()));
  for (int row = 0; row < table.rowCount(); ++row) {
    const TValueRow& r = list.Rows()[static_cast<std::size_t>(row)];
    for (int column : {0, 1}) {
      QTableWidgetItem* item = table.item(row, column);
      if (!item) {
        item = new QTableWidgetItem;
        if (column == 0) item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table.setItem(row, column, item);
      }
      item->setText(Q(column == 0 ? r.key : r.value));
    }
  }
}

// Every list the dialog shows.
std::vector<TValueList*> Lists(TFormParams& params) {
  return {&params.DSVL(), &params.BlockVL(), &params.DefHT(), &params.VTVL(), &params.DefaultVL()};
}

}  // namespace

SettingsDialog::SettingsDialog(TFormParams& params, Host& host, QWidget* parent)
    : QDialog(parent), params_(params), host_(host) {
  setWindowTitle(kSettingsCaption);
  auto* rows = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  rows->addLayout(lists);
  auto* left = new QGridLayout;
  lists->addLayout(left);
  left->addWidget(ListView(params_.DSVL()), 0, 0);
  left->addWidget(ListView(params_.BlockVL()), 1, 0);
  left->addWidget(ListView(params_.DefHT()), 0, 1);
  left->addWidget(ListView(params_.VTVL()), 1, 1);
  lists->addWidget(ListView(params_.DefaultVL()));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  save_ = new QPushButton("保存", this);
  restore_ = new QPushButton("恢复缺省", this);
  close_ = new QPushButton("关闭", this);
  for (QPushButton* b : {save_, restore_, close_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  rows->addLayout(buttons);

  connect(save_, &QPushButton::clicked, this, [this] {
    try {
      params_.Save();
    } catch (const std::exception& e) {
      host_.MessageBox({e.what(), "", MsgIcon::Error});
    }
  });
  connect(restore_, &QPushButton::clicked, this, [this] {
    const std::vector<std::string> before = Values();
    try {
      params_.RestoreDefaults(host_);
    } catch (const std::exception& e) {
      host_.MessageBox({e.what(), "", MsgIcon::Error});
    }
    ShowValues();
    if (Values() != before) emit ValuesChanged();
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  // The dialog keeps the size its lists give it.
  rows->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* SettingsDialog::ListView(TValueList& list) {
  auto* box = new QGroupBox(Q(list.Caption()), this);
  auto* layout = new QVBoxLayout(box);
  auto* table = new QTableWidget(0, 2, box);
  table->setObjectName(Q(list.Name()));
  table->setHorizontalHeaderLabels({Q(list.KeyTitle()), Q(list.ValueTitle())});
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  table->setMinimumSize(220, 160);
  FillTable(*table, list);
  connect(table, &QTableWidget::itemChanged, this, [this, &list, table](QTableWidgetItem* item) {
    if (item->column() != 1) return;
    const auto row = static_cast<std::size_t>(item->row());
    const std::string before = list.Rows()[row].value;
    list.SetValue(row, item->text().toStdString());
    // The model may have changed the text (line breaks); show what it keeps.
    const QString kept = Q(list.Rows()[row].value);
    if (item->text() != kept) {
      QSignalBlocker block(table);
      item->setText(kept);
    }
    if (list.Rows()[row].value != before) emit ValuesChanged();
  });
  layout->addWidget(table);
  return box;
}

void SettingsDialog::ShowValues() {
  for (const TValueList* list : Lists(params_)) {
    if (QTableWidget* table = Table(Q(list->Name()))) FillTable(*table, *list);
  }
}

std::vector<std::string> SettingsDialog::Values() const {
  std::vector<std::string> values;
  for (const TValueList* list : Lists(params_)) {
    for (const TValueRow& row : list->Rows())
      values.push_back(row.value);
  }
  return values;
}

QTableWidget* SettingsDialog::Table(const QString& name) const {
  return findChild<QTableWidget*>(name);
}

}  // namespace kolvane::ui
