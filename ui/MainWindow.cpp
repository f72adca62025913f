#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/CommonPass.h"
#include "core/Errors.h"
#include "core/TrayTypePass.h"
#include "settings/UnitParams.h"
#include "ui/NumericField.h"

namespace kolvane::ui {

namespace {

constexpr int kPlanSize = 185;

QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Characters that can change a number; the decimal point alone cannot.
bool ChangesNumber(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    default:
      break;
  }
  const QString text = key->text();
  if (text.size() != 1) return false;
  const QChar c = text[0];
  return c == ' ' || c == '+' || c == '-' || c.isDigit() || c == 'E' || c == 'e';
}

}  // namespace

TFormKolvane::TFormKolvane(const TFormParams& params, CapacityFactorSource& cfactor, Host& host,
                           std::filesystem::path programDir, QWidget* parent)
    : QMainWindow(parent),
      host_(host),
      env_(form_, params, host, cfactor),
      painter_(env_),
      recent_(host, programDir / "kolvane"),
      commands_(form_, env_, params, recent_, host, programDir) {
  env_.calcEnabled = false;
  QFont font("宋体");
  font.setPixelSize(12);
  setFont(font);
  setWindowTitle(Q(commands_.Caption()));
  commands_.compressProjectFiles = true;
  commands_.onCaptionChanged = [this](const std::string& caption) { setWindowTitle(Q(caption)); };
  commands_.restartLoadDiagram = [this] { ShowPictures(); };
  env_.loadDiagramPaint = [this] {
    painter_.LoadDiagramPaint();
    ShowPictures();
  };
  ConnectChoiceLists(env_);

  auto* central = new QWidget(this);
  auto* rows = new QVBoxLayout(central);
  auto* top = new QHBoxLayout;
  rows->addLayout(top, 1);
  pages_ = new QTabWidget(central);
  top->addWidget(pages_, 1);
  auto* right = new QVBoxLayout;
  top->addLayout(right);
  BuildPages();
  auto* trayPages = new QTabWidget(central);
  auto* trayPage = new QWidget;
  trayPages->addTab(trayPage, "塔板");
  BuildTrayGroup(trayPage);
  right->addWidget(trayPages);
  diagram_ = new QLabel(central);
  diagram_->setFixedSize(kLoadDiagramWidth, kLoadDiagramHeight);
  right->addWidget(diagram_);
  right->addStretch();

  messageLine_ = new QPlainTextEdit(central);
  messageLine_->setObjectName("MemoMessage");
  messageLine_->setReadOnly(true);
  messageLine_->setLineWrapMode(QPlainTextEdit::NoWrap);
  messageLine_->setFixedHeight(55);
  messageLine_->setFocusPolicy(Qt::NoFocus);
  QPalette pal = messageLine_->palette();
  pal.setColor(QPalette::Text, Qt::blue);
  messageLine_->setPalette(pal);
  rows->addWidget(messageLine_);
  form_.MemoMessage().SetObserver([this] { ShowMessages(); });
  setCentralWidget(central);

  for (int i = 0; i < 3; ++i) {
    statusPanels_[i] = new QLabel(this);
    statusPanels_[i]->setMinimumWidth(i < 2 ? 200 : 50);
    statusBar()->addWidget(statusPanels_[i]);
  }

  // Keys go through the window first, the tab order then comes from the model.
  qApp->installEventFilter(this);
  QWidget* previous = nullptr;
  for (TComponent* component : form_.TabOrderControls()) {
    QWidget* w = component ? WidgetFor(*component) : nullptr;
    if (!w) continue;
    if (previous) setTabOrder(previous, w);
    previous = w;
  }

  BuildMenus();
  pages_->setCurrentIndex(1);
  UpdateTrayControls(env_);
  env_.calcEnabled = true;
  form_.SetModified(false);
  env_.resultsValid = false;
  saveAction_->setEnabled(form_.Modified());
  form_.OnModifiedChanged = [this](bool modified) { saveAction_->setEnabled(modified); };
  ShowPictures();
}

TFormKolvane::~TFormKolvane() {
  qApp->removeEventFilter(this);
  form_.OnModifiedChanged = nullptr;
  form_.MemoMessage().SetObserver(nullptr);
  // The views observe the models, which are members and so go before the base's children.
  delete takeCentralWidget();
}

QWidget* TFormKolvane::WidgetFor(const TComponent& component) const {
  auto it = widgets_.find(&component);
  return it == widgets_.end() ? nullptr : it->second;
}

NumericField* TFormKolvane::FieldWidget(Var v) const {
  return static_cast<NumericField*>(WidgetFor(form_.Field(v)));
}

void TFormKolvane::FocusComponent(const TComponent& component) {
  QWidget* w = WidgetFor(component);
  if (!w) return;
  for (int i = 0; i < pages_->count(); ++i) {
    if (pages_->widget(i)->isAncestorOf(w)) pages_->setCurrentIndex(i);
  }
  w->setFocus(Qt::OtherFocusReason);
}

void TFormKolvane::AddField(QGridLayout* grid, int row, int column, Var v) {
  QWidget* parent = grid->parentWidget();
  auto* label = new CaptionLabel(form_.Label(v), parent);
  auto* field = new NumericField(
      form_.Field(v), [this] { LeaveField(); }, parent);
  auto* unit = new ChoiceBox(form_.Unit(v), true, parent);
  widgets_[&form_.Label(v)] = label;
  widgets_[&form_.Field(v)] = field;
  widgets_[&form_.Unit(v)] = unit;
  grid->addWidget(label, row, column * 3);
  grid->addWidget(field, row, column * 3 + 1);
  grid->addWidget(unit, row, column * 3 + 2);
}

// A group's fields in catalogue order, in two columns when firstColumnEnd splits them.
QGroupBox* TFormKolvane::FieldGroupBox(const QString& title, kolvane::FieldGroup group,
                                       int firstColumnEnd) {
  auto* box = new QGroupBox(title);
  auto* grid = new QGridLayout(box);
  grid->setVerticalSpacing(2);
  int row[2] = {0, 0};
  for (const VariableDef& def : Variables()) {
    if (def.group != group) continue;
    int column = firstColumnEnd >= 0 && static_cast<int>(def.var) >= firstColumnEnd ? 1 : 0;
    AddField(grid, row[column]++, column, def.var);
  }
  return box;
}

void TFormKolvane::BuildPages() {
  auto* info = new QWidget;
  auto* infoGrid = new QGridLayout(info);
  int row = 0;
  for (const InfoFieldDef& def : InfoFields()) {
    auto* model = form_.Find<TEdit>(def.name);
    if (!model) continue;
    auto* edit = new TextField(*model, info);
    edit->setMinimumWidth(395);
    widgets_[model] = edit;
    infoGrid->addWidget(new QLabel(Q(def.caption), info), row, 0);
    infoGrid->addWidget(edit, row++, 1);
  }
  infoGrid->setRowStretch(row, 1);
  pages_->addTab(info, "项目信息");

  auto* common = new QWidget;
  auto* commonRows = new QVBoxLayout(common);
  auto* process = new QGroupBox("工艺数据", common);
  auto* processRow = new QHBoxLayout(process);
  processRow->addWidget(FieldGroupBox("气相数据", FieldGroup::Vapour, -1));
  processRow->addWidget(FieldGroupBox("液相数据", FieldGroup::Liquid, -1));
  commonRows->addWidget(process);
  commonRows->addWidget(
      FieldGroupBox("基本结构数据", FieldGroup::BasicStructure, static_cast<int>(Var::kwd)));
  commonRows->addWidget(
      FieldGroupBox("简明结果", FieldGroup::BriefResults, static_cast<int>(Var::FaF)));
  commonRows->addStretch();
  pages_->addTab(common, "公共数据");

  report_ = new QTextEdit;
  report_->setObjectName("RichEditReport");
  report_->setReadOnly(true);
  pages_->addTab(report_, "简易报表");
}

void TFormKolvane::BuildTrayGroup(QWidget* page) {
  auto* pageRows = new QVBoxLayout(page);
  auto* group = new QGroupBox("塔板参数", page);
  pageRows->addWidget(group);
  auto* columns = new QHBoxLayout(group);
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(2);
  columns->addLayout(grid);
  int row = 0;
  for (const ChoiceListDef& def : ChoiceLists()) {
    auto* model = form_.Find<TComboBox>(def.name);
    if (!model) continue;
    auto* box = new ChoiceBox(*model, false, group);
    box->onLeave = [this] { form_.AnyDataChange(); };
    widgets_[model] = box;
    auto* label = new QLabel(Q(def.caption), group);
    label->setEnabled(model->Enabled());
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row++, 1, 1, 2);
  }
  // The tray fields go into the same grid; AddField takes its parent from the layout's widget.
  for (const VariableDef& def : Variables()) {
    if (def.group != FieldGroup::TrayParameters) continue;
    auto* label = new CaptionLabel(form_.Label(def.var), group);
    auto* field = new NumericField(
        form_.Field(def.var), [this] { LeaveField(); }, group);
    auto* unit = new ChoiceBox(form_.Unit(def.var), true, group);
    widgets_[&form_.Label(def.var)] = label;
    widgets_[&form_.Field(def.var)] = field;
    widgets_[&form_.Unit(def.var)] = unit;
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(unit, row++, 2);
  }
  plan_ = new QLabel(group);
  plan_->setFixedSize(kPlanSize, kPlanSize);
  columns->addWidget(plan_, 0, Qt::AlignTop);
}

void TFormKolvane::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&F 文件");
  file->addAction("&N 新建", this, [this] { Guarded([this] { commands_.MFNewClick(); }); });
  file->addAction("&O 打开", this, [this] { Guarded([this] { commands_.MFOpenClick(true); }); });
  file->addSeparator();
  saveAction_ =
      file->addAction("&S 保存", this, [this] { Guarded([this] { commands_.MFSaveClick(); }); });
  file->addAction("&A 另存为", this, [this] { Guarded([this] { commands_.MFAsClick(); }); });
  file->addAction("&T 存为模板", this, [this] { Guarded([this] { commands_.MFTempClick(); }); });
  file->addSeparator();
  file->addAction("&E 退出", this, [this] { Exit(); });
  menuBar()->addAction("&A 关于", this, [this] { About(); });
}

template <class F>
void TFormKolvane::Guarded(F&& command) {
  try {
    command();
  } catch (const EAbort&) {
    // The pass has said what stopped it.
  } catch (const std::exception& e) {
    host_.MessageBox({e.what(), "", MsgIcon::Error});
  }
  ShowPictures();
}

void TFormKolvane::LeaveField() {
  Guarded([this] { DenvDExit(env_, nullptr); });
}

void TFormKolvane::ShowPictures() {
  if (diagram_) diagram_->setPixmap(QPixmap::fromImage(painter_.Diagram().Image()));
  if (plan_) plan_->setPixmap(QPixmap::fromImage(painter_.Plan().Image()));
}

void TFormKolvane::ShowMessages() {
  QStringList lines;
  for (const std::string& line : form_.MemoMessage().Lines())
    lines << Q(line);
  messageLine_->setPlainText(lines.join('\n'));
}

void TFormKolvane::About() {
  host_.MessageBox({std::string(kAppCaption) + "\n\n2013.11.12.35 版\nkolvane 开发组", "欢迎使用",
                    MsgIcon::Information});
}

void TFormKolvane::Exit() {
  Guarded([this] { commands_.AskSaveChanges(); });
  close();
}

bool TFormKolvane::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // The event reaches the filter again for every parent it propagates to; act once.
  QWidget* focus = QApplication::focusWidget();
  if (watched != focus || !focus || focus->window() != this || focus == report_) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (ChangesNumber(key)) form_.SetRecalcPending(true);
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      focusNextChild();
      return true;
    case Qt::Key_Up:
      focusPreviousChild();
      return false;
    case Qt::Key_Down:
      focusNextChild();
      return false;
    default:
      return false;
  }
}

}  // namespace kolvane::ui
