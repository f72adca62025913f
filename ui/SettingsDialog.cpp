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
    try {
      params_.RestoreDefaults(host_);
    } catch (const std::exception& e) {
      host_.MessageBox({e.what(), "", MsgIcon::Error});
    }
    ShowValues();
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  // The dialog keeps the size its lists give it.
  rows->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* SettingsDialog::ListView(TValueList& list) {
  auto* box = new QGroupBox(Q(list.Caption()), this);
  auto* layout = new QVBoxLayout(box);
  auto* table = new QTableWidget(static_cast<int>(list.RowCount()), 2, box);
  table->setObjectName(Q(list.Name()));
  table->setHorizontalHeaderLabels({Q(list.KeyTitle()), Q(list.ValueTitle())});
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  table->setMinimumSize(220, 160);
  for (int row = 0; row < table->rowCount(); ++row) {
    const TValueRow& r = list.Rows()[static_cast<std::size_t>(row)];
    auto* key = new QTableWidgetItem(Q(r.key));
    key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table->setItem(row, 0, key);
    table->setItem(row, 1, new QTableWidgetItem(Q(r.value)));
  }
  connect(table, &QTableWidget::itemChanged, this, [&list, table](QTableWidgetItem* item) {
    if (item->column() != 1) return;
    const auto row = static_cast<std::size_t>(item->row());
    list.SetValue(row, item->text().toStdString());
    // The model may have changed the text (line breaks); show what it keeps.
    const QString kept = Q(list.Rows()[row].value);
    if (item->text() != kept) {
      QSignalBlocker block(table);
      item->setText(kept);
    }
  });
  layout->addWidget(table);
  tables_.emplace_back(table, &list);
  return box;
}

void SettingsDialog::ShowValues() {
  for (const auto& [table, list] : tables_) {
    QSignalBlocker block(table);
    for (int row = 0; row < table->rowCount(); ++row) {
      table->item(row, 1)->setText(Q(list->Rows()[static_cast<std::size_t>(row)].value));
    }
  }
}

QTableWidget* SettingsDialog::Table(const QString& name) const {
  return findChild<QTableWidget*>(name);
}

}  // namespace kolvane::ui
