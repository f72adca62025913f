/*
 * Two modal dialogs that show a simulator link's form model and pass the user's actions back to
 * it. Each widget signal either writes a model field or calls a model handler inside Handle.
 * Handle runs the handler through the host's error display and then redraws every widget from the
 * model with ShowModel. While ShowModel refills the widgets, showing_ is set, so the selection
 * signals that the refill causes do not write back into the model. The Run functions build the
 * model and the dialog on the stack and block in exec until the dialog closes.
 */
#include "ui/LinkDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Host.h"
#include "links/SimulatorLinks.h"
#include "ui/Fonts.h"

namespace kolvane::ui {

namespace {

// The size is passed explicitly because a string_view need not end in a NUL.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr int kWidth = 417;
constexpr int kHeight = 314;

// Refills a list only when its lines changed: a list is shown again from inside its own
// selection signal.
void ShowLines(QListWidget* list, const links::LinkList& lines, int selected = -1) {
  // Lines are compared one by one. A list holding A, B that is shown again with A, B keeps its
  // items and only moves the selection, so the row the user just clicked is not cleared under its
  // own signal.
  bool same = list->count() == static_cast<int>(lines.size());
  for (int i = 0; same && i < list->count(); ++i)
    same = list->item(i)->text() == Q(lines[static_cast<size_t>(i)]);
  if (!same) {
    list->clear();
    for (const std::string& line : lines)
      list->addItem(Q(line));
  }
  // A selected row outside the list, such as 5 for two lines or the default -1, leaves no row
  // selected.
  list->setCurrentRow(selected >= 0 && selected < list->count() ? selected : -1);
}

void ShowItems(QComboBox* box, const links::LinkList& items, int selected) {
  box->clear();
  for (const std::string& item : items)
    box->addItem(Q(item));
  // An index past the end clears the selection; a negative index is passed on as given.
  box->setCurrentIndex(selected < box->count() ? selected : -1);
}

// The diameter's location: automatic or specified, two choices side by side.
QGroupBox* ModeGroup(QWidget* parent, QButtonGroup*& group, std::string_view automatic) {
  auto* box = new QGroupBox("塔径位置（理论版编号）", parent);
  auto* row = new QHBoxLayout(box);
  // The ids 0 and 1 are the model's RGModal values: 0 for the automatic choice and 1 for the
  // specified one.
  group = new QButtonGroup(box);
  auto* first = new QRadioButton(Q(automatic), box);
  auto* second = new QRadioButton(Q(links::kSpecifiedChoice), box);
  group->addButton(first, 0);
  group->addButton(second, 1);
  row->addWidget(first);
  row->addWidget(second);
  // Automatic stays checked until ShowModel sets the model's own choice.
  first->setChecked(true);
  return box;
}

QVBoxLayout* Framed(QGroupBox* box, QWidget* content) {
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->addWidget(content);
  return layout;
}

}  // namespace

LinkDialog::LinkDialog(Host& host, std::string_view caption, QWidget* parent)
    : QDialog(parent), host_(host) {
  setWindowTitle(Q(caption));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFont(ProgramFont());
  setFixedSize(kWidth, kHeight);
}

template <class F>
void LinkDialog::Handle(F&& handler) {
  // The widgets are redrawn from the model after the handler, whether or not the handler finished.
  host_.ShowingErrors(std::forward<F>(handler));
  ShowModel();
}

void LinkDialog::ConnectButtons(QPushButton* ok, QPushButton* cancel,
                                std::function<void()> okHandler, std::function<void()> formClose) {
  connect(ok, &QPushButton::clicked, this, [this, okHandler = std::move(okHandler)] {
    // done is set only when okHandler returns inside the lambda, so an OK whose handler did not
    // complete leaves the dialog open.
    bool done = false;
    Handle([&] {
      okHandler();
      done = true;
    });
    if (done) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // finished is emitted on both accept and reject, so the model's close handler runs however the
  // dialog ends.
  connect(this, &QDialog::finished, this, std::move(formClose));
}

TFormProii::TFormProii(links::ProIIForm& model, KolvaneForm& mainForm, Host& host, QWidget* parent)
    : LinkDialog(host, links::kProIICaption, parent), model_(model) {
  auto* columns = new QGroupBox("塔器模块", this);
  listColumns_ = new QListWidget(columns);
  Framed(columns, listColumns_);
  auto* current = new QGroupBox("当前塔器", this);
  listBoxColumnData_ = new QListWidget(current);
  Framed(current, listBoxColumnData_);
  auto* left = new QVBoxLayout;
  left->addWidget(columns, 1);
  left->addWidget(current, 2);

  auto* stageRow = new QHBoxLayout;
  stageRow->addWidget(new QLabel("当前塔盘", this));
  stageIndex_ = new QComboBox(this);
  stageRow->addWidget(stageIndex_, 1);
  listData_ = new QListWidget(this);
  auto* right = new QVBoxLayout;
  right->addWidget(ModeGroup(this, rgModal_, links::kAutoFeedChoice));
  right->addLayout(stageRow);
  right->addWidget(listData_, 1);

  bOpen_ = new QPushButton("打开文件", this);
  bGetData_ = new QPushButton("获得数据", this);
  bOK_ = new QPushButton("确定", this);
  bCancel_ = new QPushButton("取消", this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {bOpen_, bGetData_, bOK_, bCancel_}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  grid->addLayout(buttons, 1, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  connect(listColumns_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Rows changed by ShowModel's own refill are ignored. A user's choice sets the index and runs
    // the model's click handler, and Handle then redraws from inside this signal, which is why
    // ShowLines must leave an unchanged list alone.
    if (showing_) return;
    Handle([this, row] {
      model_.ListColumnsIndex = row;
      model_.ListColumnsClick();
    });
  });
  // idClicked comes only from a click, not from ShowModel's setChecked, so this needs no showing_
  // guard.
  connect(rgModal_, &QButtonGroup::idClicked, this, [this](int id) { model_.RGModal = id; });
  connect(stageIndex_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!showing_) model_.StageIndex = index;
  });
  connect(bOpen_, &QPushButton::clicked, this, [this] { Handle([this] { model_.BOpenClick(); }); });
  connect(bGetData_, &QPushButton::clicked, this,
          [this] { Handle([this] { model_.BGetDataClick(); }); });
  ConnectButtons(
      bOK_, bCancel_, [this, &mainForm] { model_.BOKClick(mainForm); },
      [this] { model_.FormClose(); });
  // The ProII form is drawn from the model as it stands, while the HYSYS form runs its model's
  // FormCreate first.
  ShowModel();
}

void TFormProii::ShowModel() {
  showing_ = true;
  ShowLines(listColumns_, model_.ListColumns, model_.ListColumnsIndex);
  ShowLines(listBoxColumnData_, model_.ListBoxColumnData);
  ShowLines(listData_, model_.ListData);
  ShowItems(stageIndex_, model_.StageIndexItems, model_.StageIndex);
  // Any RGModal other than 1 shows the automatic choice.
  rgModal_->button(model_.RGModal == 1 ? 1 : 0)->setChecked(true);
  showing_ = false;
}

TFormHysys::TFormHysys(links::HysysForm& model, KolvaneForm& mainForm, Host& host, QWidget* parent)
    : LinkDialog(host, links::kHysysCaption, parent), model_(model) {
  auto* columns = new QGroupBox("塔器模块", this);
  listColumns_ = new QListWidget(columns);
  Framed(columns, listColumns_);

  auto* stageRow = new QHBoxLayout;
  stageRow->addWidget(new QLabel("当前塔盘", this));
  stageIndex_ = new QComboBox(this);
  stageRow->addWidget(stageIndex_, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(columns, 1);
  left->addWidget(ModeGroup(this, rgModal_, "自动"));
  left->addLayout(stageRow);

  listData_ = new QListWidget(this);
  bGetData_ = new QPushButton("获得数据", this);
  bOK_ = new QPushButton("确定", this);
  bCancel_ = new QPushButton("取消", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {bGetData_, bOK_, bCancel_}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->addLayout(left, 0, 0);
  grid->addWidget(listData_, 0, 1);
  grid->addLayout(buttons, 1, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  connect(listColumns_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Unlike ProII, a column choice here only records the index and runs no model handler.
    if (!showing_) model_.ListColumnsIndex = row;
  });
  connect(rgModal_, &QButtonGroup::idClicked, this, [this](int id) { model_.RGModal = id; });
  connect(stageIndex_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!showing_) model_.CBStageIndex = index;
  });
  connect(bGetData_, &QPushButton::clicked, this,
          [this] { Handle([this] { model_.BGetDataClick(); }); });
  ConnectButtons(
      bOK_, bCancel_, [this, &mainForm] { model_.BOKClick(mainForm); },
      [this] { model_.FormClose(); });
  // FormCreate fills the model, and Handle then draws it, so the first drawing follows it.
  Handle([this] { model_.FormCreate(); });
}

void TFormHysys::ShowModel() {
  showing_ = true;
  ShowLines(listColumns_, model_.ListColumns, model_.ListColumnsIndex);
  ShowLines(listData_, model_.ListData);
  ShowItems(stageIndex_, model_.CBStageIndexItems, model_.CBStageIndex);
  rgModal_->button(model_.RGModal == 1 ? 1 : 0)->setChecked(true);
  showing_ = false;
}

void RunProIIDialog(links::SimulatorLinks& links, KolvaneForm& mainForm, Host& host,
                    QWidget* parent) {
  // The model is declared before the dialog, so it outlives the dialog that holds a reference to
  // it; exec blocks until the dialog finishes.
  links::ProIIForm model(links.proii, links.automation, host);
  TFormProii dialog(model, mainForm, host, parent);
  dialog.exec();
}

void RunHysysDialog(links::SimulatorLinks& links, KolvaneForm& mainForm, Host& host,
                    QWidget* parent) {
  // The HYSYS model also gets the links' session, which the ProII model does not.
  links::HysysForm model(links.hysys, links.automation, host, &links.session);
  TFormHysys dialog(model, mainForm, host, parent);
  dialog.exec();
}

}  // namespace kolvane::ui
