#include "core/EditD.h"

#include <cmath>

#include "core/CalcErrors.h"
#include "core/Errors.h"
#include "core/Form.h"
#include "core/Numbers.h"

namespace kolvane {

void TEdit::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  AfterTextChange();
}

void TEdit::AssignText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  AfterTextChange();
}

void TEdit::AfterTextChange() {
  ++textChanges_;
  TextChanged();
  if (OnChange) OnChange(*this);
  NotifyObserver();
}

void TEdit::CopyState(const TComponent& from) {
  TControl::CopyState(from);
  const auto& other = static_cast<const TEdit&>(from);
  if (text_ != other.text_) ++textChanges_;
  text_ = other.text_;
  readOnly_ = other.readOnly_;
  color_ = other.color_;
  fontColor_ = other.fontColor_;
}

void TEdit::SetReadOnly(bool v) {
  if (readOnly_ == v) return;
  readOnly_ = v;
  NotifyObserver();
}

void TEdit::SetColor(TColor c) {
  if (color_ == c) return;
  color_ = c;
  NotifyObserver();
}

void TEdit::SetFontColor(TColor c) {
  if (fontColor_ == c) return;
  fontColor_ = c;
  NotifyObserver();
}

TEditD::TEditD(std::string name) : TEdit(std::move(name)) {
  SetMyResolved(true);
}

void TEditD::SetExchange(double factor) {
  // A zero or broken factor (a damaged project file) would turn every number into nonsense.
  if (!(factor > 0) || !std::isfinite(factor)) {
    throw EConvertError("'" + FormatStored(factor) + "' is not a valid unit factor");
  }
  std::string_view trimmed = Trim(Text());
  if (!trimmed.empty()) {
    // Another unit shows the same value: a program's value stays the program's.
    bool programValue = programValue_;
    if (auto v = TryParseNumber(trimmed)) SetText(FormatStored(*v * exchange_ / factor));
    programValue_ = programValue;
  }
  exchange_ = factor;
}

void TEditD::SetMyResolved(bool v) {
  ctl3D_ = v;
  myResolved_ = v;
  SetFontColor(clBlue);
  NotifyObserver();
}

TLabel* TEditD::MyLabel() const {
  if (labelName_.empty() || !Owner()) return nullptr;
  return Owner()->Find<TLabel>(labelName_);
}

void TEditD::SetMyLabel(const TLabel* label) {
  labelName_ = label ? label->Name() : "";
}

bool TEditD::HoldsNumber() const {
  if (!parsed_) {
    number_ = TryParseNumber(Trim(Text()));
    parsed_ = true;
  }
  return number_.has_value();
}

namespace {

// Kept out of ValueSI, which the passes call hundreds of times a pass: the error's setup made
// every call pay for it.
[[noreturn, gnu::noinline, gnu::cold]] void ThrowNoNumber(const TEditD& field) {
  throw EConvertError(NoNumber(field));
}

}  // namespace

double TEditD::ValueSI() const {
  // Any step may read any field: the message must say which one it was.
  if (!HoldsNumber()) [[unlikely]]
    ThrowNoNumber(*this);
  return *number_ * exchange_;
}

void TEditD::SetValueSI(double x) {
  const double shown = x / exchange_;
  if (written_ && shown == writtenValue_) return;  // the same text again
  NumberText text;
  std::optional<double> number;
  const std::string_view stored = FormatStoredTo(text, shown, number);
  AssignText(stored);
  // Unless a change hook wrote the field again: the text's number is known without reading it.
  if (Text() != stored) return;
  written_ = true;
  writtenValue_ = shown;
  parsed_ = true;
  number_ = number;
}

void TEditD::SetProgramValueSI(double x) {
  SetValueSI(x);
  programValue_ = true;
}

std::string TEditD::FloatStr() const {
  if (auto v = TryParseNumber(TrimLeft(Text()))) return FormatShown(*v);
  return std::string(Trim(Text()));
}

std::string TEditD::DrawShownText() const {
  std::string s = FloatStr();
  if (!myResolved_ && s.empty() && !ReadOnly()) s = kMustInput;
  return s;
}

void TEditD::CopyState(const TComponent& from) {
  TEdit::CopyState(from);
  const auto& other = static_cast<const TEditD&>(from);
  parsed_ = other.parsed_;
  number_ = other.number_;
  written_ = other.written_;
  writtenValue_ = other.writtenValue_;
  exchange_ = other.exchange_;
  myResolved_ = other.myResolved_;
  programValue_ = other.programValue_;
  ctl3D_ = other.ctl3D_;
  cursor_ = other.cursor_;
  labelName_ = other.labelName_;
}

void TEditD::SetCtl3D(bool v) {
  if (ctl3D_ == v) return;
  ctl3D_ = v;
  NotifyObserver();
}

void TEditD::SetCursor(CursorShape c) {
  if (cursor_ == c) return;
  cursor_ = c;
  NotifyObserver();
}

}  // namespace kolvane
