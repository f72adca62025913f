#include "ui/NumericField.h"

#include <QApplication>
#include <QFocusEvent>

#include "chart/xycommon.h"

namespace kolvane::ui {

namespace {

// Leaving by switching windows or opening a menu is no leaving of the field.
bool IsRealLeave(const QFocusEvent* event) {
  return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

}  // namespace

QColor ShownColor(TColor colour, QPalette::ColorRole systemRole) {
  if (colour == clWindow) return QApplication::palette().color(QPalette::Base);
  if (colour == clWindowText) return QApplication::palette().color(QPalette::Text);
  if (colour == clBtnFace) return QApplication::palette().color(QPalette::Button);
  if (colour < 0) return QApplication::palette().color(systemRole);
  return chart::ToQColor(colour);
}

NumericField::NumericField(TEditD& model, std::function<void()> onLeave, QWidget* parent)
    : QLineEdit(parent), model_(model), onLeave_(std::move(onLeave)) {
  setObjectName(QString::fromStdString(model.Name()));
  connect(this, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.SetText(text.toStdString()); });
  model_.SetObserver([this] { Refresh(); });
  Refresh();
}

NumericField::~NumericField() {
  model_.SetObserver(nullptr);
}

void NumericField::Refresh() {
  QString shown = QString::fromStdString(hasFocus() ? model_.Text() : model_.DrawShownText());
  // Re-setting the same text would move the caret while the user types.
  if (text() != shown) setText(shown);
  setReadOnly(model_.ReadOnly());
  setEnabled(model_.Enabled());
  setFrame(model_.Ctl3D());
  QPalette pal = palette();
  QColor base = ShownColor(model_.Color(), QPalette::Base);
  QColor ink = ShownColor(model_.ShownFontColor(), QPalette::Text);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::Base, base);
    pal.setColor(group, QPalette::Text, ink);
  }
  setPalette(pal);
  switch (model_.Cursor()) {
    case CursorShape::NotAllowed:
      setCursor(Qt::ForbiddenCursor);
      break;
    case CursorShape::HourGlass:
      setCursor(Qt::WaitCursor);
      break;
    case CursorShape::Default:
      setCursor(Qt::IBeamCursor);
      break;
  }
}

void NumericField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  Refresh();
}

void NumericField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (IsRealLeave(event) && onLeave_) onLeave_();
  Refresh();
}

TextField::TextField(TEdit& model, QWidget* parent) : QLineEdit(parent), model_(model) {
  setObjectName(QString::fromStdString(model.Name()));
  connect(this, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.SetText(text.toStdString()); });
  model_.SetObserver([this] { Refresh(); });
  Refresh();
}

TextField::~TextField() {
  model_.SetObserver(nullptr);
}

void TextField::Refresh() {
  QString shown = QString::fromStdString(model_.Text());
  if (text() != shown) setText(shown);
  setReadOnly(model_.ReadOnly());
  setEnabled(model_.Enabled());
}

ChoiceBox::ChoiceBox(TComboBox& model, bool unitSelector, std::function<void(int)> choose,
                     QWidget* parent)
    : QComboBox(parent), model_(model) {
  setObjectName(QString::fromStdString(model.Name()));
  auto* units = unitSelector ? dynamic_cast<TComboBoxU*>(&model) : nullptr;
  for (int i = 0; i < static_cast<int>(model.Items().size()); ++i) {
    addItem(
        QString::fromStdString(units ? units->UnitName(i) : model.Items()[static_cast<size_t>(i)]));
  }
  if (unitSelector) setFocusPolicy(Qt::ClickFocus);
  // activated: only the user's choices, not the ones Refresh makes.
  connect(this, &QComboBox::activated, this, std::move(choose));
  model_.SetObserver([this] { Refresh(); });
  Refresh();
}

ChoiceBox::~ChoiceBox() {
  model_.SetObserver(nullptr);
}

void ChoiceBox::Refresh() {
  if (currentIndex() != model_.ItemIndex()) setCurrentIndex(model_.ItemIndex());
  setEnabled(model_.Enabled());
}

void ChoiceBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (IsRealLeave(event) && onLeave) onLeave();
}

CaptionLabel::CaptionLabel(TLabel& model, QWidget* parent) : QLabel(parent), model_(model) {
  setObjectName(QString::fromStdString(model.Name()));
  model_.SetObserver([this] { Refresh(); });
  Refresh();
}

CaptionLabel::~CaptionLabel() {
  model_.SetObserver(nullptr);
}

void CaptionLabel::Refresh() {
  setText(QString::fromStdString(model_.Caption()));
  setEnabled(model_.Enabled());
}

}  // namespace kolvane::ui
