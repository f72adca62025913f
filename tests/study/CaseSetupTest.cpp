// Reading a case for kolvane-cli and naming what the results' colours mean.
#include "study/CaseSetup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/RelationSolver.h"
#include "study/CaseRun.h"
#include "tests/support/TestFiles.h"

namespace kolvane::study {
namespace {

std::string WriteTemp(const std::string& text) {
  static test::ScratchDir dir;
  std::string path = (dir / "case.txt").string();
  std::ofstream(path) << text;
  return path;
}

TEST(CaseFile, NumbersWithUnitsTextsAndUnitsOnly) {
  CaseInput in;
  ReadCaseFile(WriteTemp("# a comment\n"
                         "; another\n"
                         "tray = 浮阀\n"
                         "valve = 1\n"
                         "HTD = 450 mm\n"
                         "  DenvD=2.85\n"
                         "OBJNameD = 苯 甲苯 塔\n"
                         "DD.unit = mm\n"
                         "\n"),
               in);
  EXPECT_EQ(in.trayType, "浮阀");
  EXPECT_EQ(in.valveWeight, "1");
  EXPECT_EQ(in.sets, (std::vector<std::string>{"HTD=450", "DenvD=2.85", "OBJNameD=苯 甲苯 塔"}));
  EXPECT_EQ(in.units, (std::vector<std::string>{"HTD=mm", "DD=mm"}));
}

TEST(CaseFile, ErrorsNameTheFileAndLine) {
  CaseInput in;
  try {
    ReadCaseFile(WriteTemp("HTD = 1\nno equals sign here\n"), in);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("case.txt:2:"), std::string::npos) << e.what();
  }
  EXPECT_THROW(ReadCaseFile("/nonexistent/case", in), std::invalid_argument);
}

// Editors on Windows save UTF-8 with a byte order mark; only the first line may carry one.
TEST(CaseFile, ByteOrderMarkOfUtf8IsNoPartOfTheFirstLine) {
  struct Case {
    const char* text;
    std::vector<std::string> sets;
    std::string trayType;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFHTD = 450 mm\nDenvD = 2.85\n", {"HTD=450", "DenvD=2.85"}, ""},
      {"\xEF\xBB\xBF# a comment first\nHTD = 0.45\n", {"HTD=0.45"}, ""},
      {"\xEF\xBB\xBFtray = 浮阀\r\nHTD = 0.45\r\n", {"HTD=0.45"}, "浮阀"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CaseInput in;
    ReadCaseFile(WriteTemp(c.text), in);
    EXPECT_EQ(in.sets, c.sets);
    EXPECT_EQ(in.trayType, c.trayType);
  }
}

TEST(CaseSetup, UnknownNamesListTheValidOnes) {
  KolvaneForm form;
  struct Case {
    std::function<void()> apply;
    const char* mustMention;
  };
  const Case cases[] = {
      {[&] { ApplySets(form, {"XD=1"}); }, "HTD DCND"},
      {[&] { ApplyUnits(form, {"HTD=km"}); }, "m dm cm mm"},
      {[&] { ApplyUnits(form, {"OBJNameD=m"}); }, "has no unit"},
      {[&] { ApplySets(form, {"=1"}); }, "FIELD=VALUE"},
      {[&] { ChoiceIndex(form.TrayType(), "9"); }, "7 ADV"},
  };
  for (const Case& c : cases) {
    try {
      c.apply();
      ADD_FAILURE() << c.mustMention;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.mustMention), std::string::npos) << e.what();
    }
  }
}

TEST(CaseSetup, UnitsBeforeTextsAndChoicesByNameOrIndex) {
  KolvaneForm form;
  ApplyUnits(form, {"HTD=mm"});
  ApplySets(form, {"HTD=450", "htd=450"});  // names ignore case, as everywhere
  EXPECT_DOUBLE_EQ(form.Field(Var::HT).ValueSI(), 0.45);
  EXPECT_EQ(ChoiceIndex(form.TrayType(), "斜孔"), 4);
  EXPECT_EQ(ChoiceIndex(form.TrayType(), "7"), 7);
}

TEST(CaseReport, StateNamesFromColours) {
  KolvaneForm form;
  auto set = [&](Var v, const char* text, TColor colour, bool readOnly) {
    form.Field(v).SetText(text);
    form.Field(v).SetColor(colour);
    form.Field(v).SetReadOnly(readOnly);
  };
  set(Var::Vs, "1", RelationColor(1), true);
  set(Var::D, "1", RelationColor(6), true);
  set(Var::t, "0.01", RelationColor(7), true);
  set(Var::Aa, "1", clFormula, true);
  set(Var::DCN, "4", clWindow, true);
  set(Var::HT, "0.45", clWindow, false);
  const std::pair<Var, const char*> cases[] = {
      {Var::Vs, "relation 1"}, {Var::D, "relation 6"}, {Var::t, "relation 7"},
      {Var::Aa, "computed"},   {Var::DCN, "raised"},   {Var::HT, "input"},
      {Var::Ur, "empty"},      {Var::Wdc, "disabled"},
  };
  for (const auto& [v, state] : cases) {
    EXPECT_EQ(FieldState(form, form.Field(v)), state) << Variable(v).stem;
  }
}

}  // namespace
}  // namespace kolvane::study
