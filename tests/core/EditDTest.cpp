#include "core/EditD.h"

#include <gtest/gtest.h>

#include "core/ComboBoxU.h"
#include "core/Errors.h"
#include "core/Form.h"
#include "core/KolvaneForm.h"

namespace kolvane {
namespace {

// A field with its unit selector on a small form, as the main window wires them.
struct FieldFixture : ::testing::Test {
  KolvaneForm form;
  TEditD& ht = form.Field(Var::HT);
  TComboBoxU& htUnit = form.Unit(Var::HT);
  int changes = 0;
  void SetUp() override {
    ht.OnChange = [this](TEdit&) { ++changes; };
  }
};

TEST_F(FieldFixture, UnitChangeRescalesTheTextAndKeepsTheSIValue) {
  ht.SetText("0.45");
  htUnit.UserSelect(3);  // mm
  EXPECT_EQ(ht.Text(), "450");
  EXPECT_DOUBLE_EQ(ht.ValueSI(), 0.45);
  EXPECT_EQ(htUnit.GetUnit(), "mm");

  htUnit.UserSelect(0);
  ht.SetText("0.333333333333333");
  EXPECT_EQ(ht.FloatStr(), "0.3333333");
  htUnit.UserSelect(3);
  EXPECT_EQ(ht.Text(), "333.333333333333");
  EXPECT_EQ(ht.FloatStr(), "333.3333");
}

TEST_F(FieldFixture, TonnesPerHourUseTheLiteralFactor) {
  TEditD& wv = form.Field(Var::Wv);
  form.Unit(Var::Wv).UserSelect(2);  // t/h
  wv.SetText("3.6");
  EXPECT_NEAR(wv.ValueSI(), 1.000008, 1e-15);
  form.Unit(Var::Vs).UserSelect(1);  // m3/h is 2.7778E-4, not 1/3600
  form.Field(Var::Vs).SetText("3600");
  EXPECT_NEAR(form.Field(Var::Vs).ValueSI(), 1.000008, 1e-14);
}

TEST_F(FieldFixture, TrailingBlankIsNoNumberForDisplayButReadsAsValue) {
  ht.SetText("1.5 ");
  EXPECT_EQ(ht.FloatStr(), "1.5");
  EXPECT_DOUBLE_EQ(ht.ValueSI(), 1.5);
  ht.SetText("  2");
  EXPECT_EQ(ht.FloatStr(), "2");
}

TEST_F(FieldFixture, NonNumericTextSurvivesAUnitChangeSilently) {
  ht.SetText("abc");
  htUnit.UserSelect(3);
  EXPECT_EQ(ht.Text(), "abc");
  EXPECT_DOUBLE_EQ(ht.Exchange(), 0.001);
  EXPECT_THROW(ht.ValueSI(), EConvertError);
  ht.SetText("");
  EXPECT_THROW(ht.ValueSI(), EConvertError);
}

TEST_F(FieldFixture, ChangeNotificationOnlyOnRealChanges) {
  ht.SetText("1");
  ht.SetText("1");
  ht.SetValueSI(1);
  EXPECT_EQ(changes, 1);
  htUnit.UserSelect(3);  // the rescaled text is a change too
  EXPECT_EQ(changes, 2);
}

TEST_F(FieldFixture, SetValueSIWritesInTheShownUnit) {
  htUnit.UserSelect(3);
  ht.SetValueSI(1.5e-9);
  EXPECT_EQ(ht.Text(), "1.5E-6");
  ht.SetValueSI(0.45);
  EXPECT_EQ(ht.Text(), "450");
}

// The same value written again leaves the text alone; any other change of the text, or of the
// unit, means the next write formats anew.
TEST_F(FieldFixture, AValueWrittenAgainAfterOtherChangesIsWrittenAgain) {
  struct Step {
    const char* name;
    void (*change)(FieldFixture&);
  } steps[] = {
      {"typed", [](FieldFixture& f) { f.ht.SetText("7"); }},
      {"emptied", [](FieldFixture& f) { f.ht.SetText(""); }},
      {"unit", [](FieldFixture& f) { f.htUnit.UserSelect(3); }},
      {"other value", [](FieldFixture& f) { f.ht.SetValueSI(0.5); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    htUnit.UserSelect(0);
    ht.SetValueSI(0.45);
    step.change(*this);
    changes = 0;
    ht.SetValueSI(0.45);
    EXPECT_EQ(ht.Text(), htUnit.GetUnit() == "mm" ? "450" : "0.45");
    EXPECT_DOUBLE_EQ(ht.ValueSI(), 0.45);
    ht.SetValueSI(0.45);
    EXPECT_LE(changes, 1);
  }
}

TEST(EditD, ShownTextOfMustFields) {
  struct Case {
    bool must;
    const char* text;
    bool readOnly;
    const char* shown;
  };
  const Case cases[] = {
      {true, "", false, "[Must input]"},
      {true, "  ", false, "[Must input]"},
      {true, "", true, ""},
      {true, "0.7", false, "0.7"},
      {false, "", false, ""},
      {false, "12345678", false, "1.234568E+0007"},
      {false, "x y ", false, "x y"},
  };
  for (const auto& c : cases) {
    TEditD f("XD");
    f.SetMyResolved(!c.must);
    f.SetText(c.text);
    f.SetReadOnly(c.readOnly);
    EXPECT_EQ(f.DrawShownText(), c.shown) << c.text;
  }
}

TEST(EditD, MyResolvedMakesTheTextBlueAndTheBorderFollow) {
  TEditD f("XD");
  f.SetFontColor(clWindowText);
  f.SetMyResolved(false);
  EXPECT_EQ(f.FontColor(), clBlue);
  EXPECT_FALSE(f.Ctl3D());
  f.SetMyResolved(true);
  EXPECT_TRUE(f.Ctl3D());
  f.SetEnabled(false);
  EXPECT_EQ(f.ShownFontColor(), clGray);
}

TEST(EditD, ABrokenFactorIsRefused) {
  TEditD f("XD");
  f.SetText("2");
  EXPECT_THROW(f.SetExchange(0), EConvertError);
  EXPECT_EQ(f.Text(), "2");
  EXPECT_DOUBLE_EQ(f.Exchange(), 1);
}

TEST(EditD, LabelIsFoundOnlyWhileTheWindowOwnsIt) {
  KolvaneForm form;
  TEditD& dd = form.Field(Var::D);
  ASSERT_NE(dd.MyLabel(), nullptr);
  EXPECT_EQ(dd.MyLabel()->Caption(), "塔径");
  form.RemoveComponent("DL");
  EXPECT_EQ(dd.MyLabel(), nullptr);
}

TEST(ComboBoxU, LayoutSelectsTheFirstItemAndProgramSelectionKeepsTheFactor) {
  KolvaneForm form;
  TComboBoxU& unit = form.Unit(Var::HT);
  TEditD& ht = form.Field(Var::HT);
  unit.SetItemIndex(3);  // as a stored layout or a project file would
  EXPECT_DOUBLE_EQ(ht.Exchange(), 1);
  unit.AfterLayoutLoaded();
  EXPECT_EQ(unit.ItemIndex(), 0);
  EXPECT_DOUBLE_EQ(ht.Exchange(), 1);
  unit.SetItemIndex(2);
  EXPECT_DOUBLE_EQ(ht.Exchange(), 1);
  EXPECT_EQ(unit.GetUnit(), "cm");
}

// A damaged project can leave a list with nothing selected; readers of the selection get "".
TEST(ComboBox, TextOfTheSelectionAndOfNoSelection) {
  KolvaneForm form;
  TComboBox& trayType = form.TrayType();
  trayType.SetItemIndex(0);
  EXPECT_EQ(trayType.Text(), "筛板");
  trayType.SetItemIndex(99);  // out of range selects nothing
  EXPECT_EQ(trayType.ItemIndex(), -1);
  EXPECT_EQ(trayType.Text(), "");
  form.Unit(Var::HT).SetItemIndex(-1);
  EXPECT_EQ(form.Unit(Var::HT).GetUnit(), "");
}

}  // namespace
}  // namespace kolvane
