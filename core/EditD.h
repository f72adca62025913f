#pragma once
// The single-line text edit and the numeric field built on it: the field keeps the number as
// text in the shown unit and hands out SI values; its colour, read-only flag and cursor are the
// calculation's memory of who computed it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Colors.h"
#include "core/Component.h"
#include "core/Host.h"

namespace kolvane {

class TEdit : public TControl {
 public:
  using TControl::TControl;
  std::string_view ClassName() const override { return "TEdit"; }

  const std::string& Text() const { return text_; }
  // Raises OnChange when the text really changes, whoever changes it.
  void SetText(std::string text);
  // Counts the text's real changes: a pass tells a field it has not changed without comparing
  // texts.
  std::uint32_t TextChanges() const { return textChanges_; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor c);

  std::function<void(TEdit&)> OnChange;

  void CopyState(const TComponent& from) override;

 protected:
  // Runs after every real change of the text, before OnChange.
  virtual void TextChanged() {}
  // As SetText, reusing the text's buffer: the passes write fields many times.
  void AssignText(std::string_view text);

 private:
  void AfterTextChange();

  std::string text_;
  std::uint32_t textChanges_ = 0;
  bool readOnly_ = false;
  TColor color_ = clWindow;
  TColor fontColor_ = clWindowText;
};

class TLabel;

class TEditD : public TEdit {
 public:
  explicit TEditD(std::string name);
  std::string_view ClassName() const override { return "TEditD"; }

  double Exchange() const { return exchange_; }
  // Rescales the shown number to the new unit; a text that is no number stays as it is.
  void SetExchange(double factor);

  bool MyResolved() const { return myResolved_; }
  void SetMyResolved(bool v);

  // The caption label, while the owning window still has a component of that name.
  TLabel* MyLabel() const;
  void SetMyLabel(const TLabel* label);

  // True when the trimmed text reads as a number (parsed once until the text changes).
  bool HoldsNumber() const;
  // The trimmed text as a number times Exchange; EConvertError naming the field when empty or
  // not a number.
  double ValueSI() const;
  // Writes x / Exchange in the 15-digit stored form.
  void SetValueSI(double x);
  // A value the program wrote on its own (a default or an estimate) as an ordinary input. It
  // stays marked until the text is changed any other way (typed, read from a file), so the
  // calculation may derive it again when its source changes. Kept in memory only.
  void SetProgramValueSI(double x);
  bool ProgramValue() const { return programValue_; }
  // The text as a 7-digit number if it reads completely as one, else the trimmed text.
  std::string FloatStr() const;
  // What the field shows when it is not being typed into: the short number, or "[Must input]"
  // for an empty must field that can be typed into.
  std::string DrawShownText() const;

  bool Ctl3D() const { return ctl3D_; }  // false: flat border
  void SetCtl3D(bool v);
  CursorShape Cursor() const { return cursor_; }
  void SetCursor(CursorShape c);

  // Text colour when drawn: grey while disabled.
  TColor ShownFontColor() const { return Enabled() ? FontColor() : clGray; }

  void CopyState(const TComponent& from) override;

 protected:
  void TextChanged() override {
    parsed_ = false;
    written_ = false;
    programValue_ = false;
  }

 private:
  // The passes read a field many times between two changes of its text.
  mutable bool parsed_ = false;
  mutable std::optional<double> number_;
  // The text is the stored form of `writtenValue_` (in the shown unit): a pass that writes the
  // same value again, as every pass on a settled case does, need not format it again.
  bool written_ = false;
  double writtenValue_ = 0;
  double exchange_ = 1.0;
  bool myResolved_ = true;
  bool programValue_ = false;
  bool ctl3D_ = true;
  CursorShape cursor_ = CursorShape::Default;
  std::string labelName_;
};

inline constexpr const char* kMustInput = "[Must input]";

}  // namespace kolvane
