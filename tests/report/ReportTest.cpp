#include "report/Report.h"
#include "report/ReportFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/Gbk.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/TestFiles.h"

namespace kolvane::report {
namespace {

using test::EngineCase;

std::string Blanks(size_t n) {
  return std::string(n, ' ');
}

// The line a field gives, built by hand: 8 + label in 20 + value in 16 + unit in 20 (GBK bytes).
std::string Line(const std::string& label, size_t labelBytes, const std::string& value,
                 const std::string& unit) {
  return Blanks(8) + label + Blanks(labelBytes < 20 ? 20 - labelBytes : 0) + value +
         Blanks(value.size() < 16 ? 16 - value.size() : 0) + unit + Blanks(20 - unit.size());
}

std::vector<std::string> Texts(const Report& r) {
  std::vector<std::string> texts;
  for (const ReportLine& line : r)
    texts.push_back(line.text);
  return texts;
}

bool HasLineStarting(const Report& r, const std::string& start) {
  return std::any_of(r.begin(), r.end(),
                     [&](const ReportLine& l) { return l.text.starts_with(start); });
}

const ReportLine* FindLine(const Report& r, const std::string& start) {
  for (const ReportLine& l : r) {
    if (l.text.starts_with(start)) return &l;
  }
  return nullptr;
}

TEST(GbkWidth, ChineseCountsTwoAsciiOne) {
  struct Case {
    const char* text;
    size_t width;
  } cases[] = {
      {"", 0},
      {"m/s", 3},
      {"降液管塔板间隙", 14},
      {"孔距/孔径", 9},
      {"━", 2},                 // the heavy rule is a double-byte GBK character
      {"\xF0\x9F\x98\x80", 2},  // no GBK code: still one wide character
      {"a\xC3z", 3},            // a broken byte counts as one
  };
  for (const Case& c : cases)
    EXPECT_EQ(GbkWidth(c.text), c.width) << c.text;
}

TEST(FitGbk, CutsAndPadsInGbkBytesNeverSplittingACharacter) {
  EXPECT_EQ(FitGbk("m", 20), "m" + Blanks(19));
  EXPECT_EQ(FitGbk("", 3), Blanks(3));
  EXPECT_EQ(FitGbk("塔径abc", 3), "塔 ");  // 径 would straddle the cut
  EXPECT_EQ(FitGbk("塔径abc", 5), "塔径a");
  // A unit selector's item: the cut keeps the unit name and never shows the factor.
  std::string item = "kg/h" + Blanks(29) + "|2.7778E-4";
  EXPECT_EQ(FitGbk(item, 20), "kg/h" + Blanks(16));
}

TEST(FormatFieldLine, ColumnsAndNumbers) {
  struct Case {
    const char* label;
    const char* value;
    std::string unit;
    int decimals;
    std::string expected;
  } cases[] = {
      {"塔板间距", "1.23456", "m", 4, Line("塔板间距", 8, "1.2346", "m")},
      {"塔径", "1.6", "m", 0, Line("塔径", 4, "2", "m")},
      {"塔径", "  0.45 ", "m", 4, Line("塔径", 4, "0.4500", "m")},  // blanks around are ignored
      {"孔数", "1e3", "-", 4, Line("孔数", 4, "1000.0000", "-")},
      {"孔数", "1.5E-6", "-", 4, Line("孔数", 4, "0.0000", "-")},
      // Empty and non-numeric values stand as they are, blanks and all.
      {"塔径", "", "m", 4, Line("塔径", 4, "", "m")},
      {"塔径", " 1,5 ", "m", 4, Line("塔径", 4, " 1,5 ", "m")},
      {"项目名称", "T-101 塔", "", 4,
       Blanks(8) + "项目名称" + Blanks(12) + "T-101 塔" + Blanks(8 + 20)},
      // Widths are minimums: a long label or value is kept whole and pushes the rest right.
      {"一二三四五六七八九十甲", "123456789012.5", "m", 4,
       Blanks(8) + "一二三四五六七八九十甲" + "123456789012.5000" + "m" + Blanks(19)},
      // The unit alone is cut to 20.
      {"塔径", "1", "m" + Blanks(40) + "|1", 0, Line("塔径", 4, "1", "m")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFieldLine(c.label, c.value, c.unit, c.decimals), c.expected)
        << c.label << " " << c.value;
  }
}

TEST(FormatFieldLine, LineWidthInGbkBytesIsTheColumnSum) {
  std::string line = FormatFieldLine("降液管塔板间隙", "0.025", "m", 4);
  EXPECT_EQ(Utf8ToGbk(line).size(), 8u + 20 + 16 + 20);
  EXPECT_EQ(Utf8ToGbk(line).substr(28, 6), "0.0250");
}

struct ReportCase : ::testing::Test, EngineCase {};

TEST_F(ReportCase, EmptyCaseGivesEveryEnabledFieldABlankValueAndItsUnit) {
  for (const VariableDef& def : Variables())
    form.Field(def.var).SetText("");
  Report r = BuildReport(form, env.status);
  EXPECT_EQ(r[4 + 1].text, Line("项目名称", 8, "", ""));
  EXPECT_NE(std::find(r.begin(), r.end(), ReportLine{Line("塔板间距", 8, "", "m")}), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(), ReportLine{Line("孔动能因子", 10, "", "(kg/m)^0.5/S")}),
            r.end());
  // Never reported, whatever their state.
  for (const char* caption : {"指定塔径", "降液管液泛率"}) {
    EXPECT_FALSE(HasLineStarting(r, Blanks(8) + caption)) << caption;
  }
}

TEST_F(ReportCase, FieldInItsShownUnit) {
  F(Var::HT).SetText("1.23456");
  EXPECT_NE(FindLine(BuildReport(form, env.status), Line("塔板间距", 8, "1.2346", "m")), nullptr);
  form.Unit(Var::HT).UserSelect(3);  // mm
  ASSERT_EQ(form.Unit(Var::HT).GetUnit(), "mm");
  EXPECT_NE(FindLine(BuildReport(form, env.status), Line("塔板间距", 8, "1234.5600", "mm")),
            nullptr);
}

TEST_F(ReportCase, CountsAndDiameterHaveNoDecimalsTheHoleCountHasFour) {
  struct Case {
    Var var;
    const char* caption;
    size_t bytes;
    const char* text;
    const char* shown;
    const char* unit;
  } cases[] = {
      {Var::D, "塔径", 4, "1.6", "2", "m"},
      {Var::DCN, "流型数", 6, "1", "1", "-"},
      {Var::OsU, "操作上限", 8, "123.456", "123", "%"},
      {Var::nb, "塔板分块", 8, "3", "3", "-"},
      {Var::n, "孔数", 4, "1234", "1234.0000", "-"},
      {Var::Hd, "干板压降", 8, "0.06", "0.0600", "m"},
  };
  for (const Case& c : cases) {
    F(c.var).SetEnabled(true);
    F(c.var).SetText(c.text);
    EXPECT_NE(FindLine(BuildReport(form, env.status), Line(c.caption, c.bytes, c.shown, c.unit)),
              nullptr)
        << c.caption;
  }
}

TEST_F(ReportCase, DisabledFieldLeavesNoLine) {
  F(Var::DCN).SetText("1");
  ASSERT_FALSE(F(Var::Wdc).Enabled());  // one pass: no central downcomer
  Report without = BuildReport(form, env.status);
  EXPECT_FALSE(HasLineStarting(without, Blanks(8) + "中心降液管宽度"));
  F(Var::Wdc).SetEnabled(true);
  Report with = BuildReport(form, env.status);
  EXPECT_EQ(with.size(), without.size() + 1);  // not a blank line in its place either
  EXPECT_TRUE(HasLineStarting(with, Blanks(8) + "中心降液管宽度"));
}

TEST_F(ReportCase, ValveWeightLineOnlyForFloatValves) {
  // A choice runs a pass, which the empty case does not complete: its notice is tested apart.
  const PassStatus resultsOnly;
  for (int type = 0; type < static_cast<int>(form.TrayType().Items().size()); ++type) {
    form.TrayType().UserSelect(type);
    Report r = BuildReport(form, resultsOnly);
    const std::string& name = form.TrayType().Items()[static_cast<size_t>(type)];
    EXPECT_EQ(r[1].text, Blanks(10) + name + "塔流体力学计算报告");
    EXPECT_NE(FindLine(r, Blanks(8) + "塔板类型" + Blanks(12) + name), nullptr) << name;
    EXPECT_EQ(HasLineStarting(r, Blanks(8) + "浮阀类型"), type == 2) << name;
  }
  form.TrayType().UserSelect(2);
  form.ValveWeight().UserSelect(1);
  EXPECT_NE(FindLine(BuildReport(form, resultsOnly),
                     Blanks(8) + "浮阀类型" + Blanks(12) + "轻阀" + Blanks(16)),
            nullptr);
}

TEST_F(ReportCase, ProjectTextThatReadsAsANumberGetsFourDecimals) {
  form.Find<TEdit>("OBJNameD")->SetText("2024");
  form.Find<TEdit>("DeviceNoD")->SetText("T-101");
  form.Find<TEdit>("OBJNoteD")->SetText(" 1e2");
  Report r = BuildReport(form, env.status);
  EXPECT_EQ(r[5].text, Line("项目名称", 8, "2024.0000", ""));
  EXPECT_NE(FindLine(r, Line("设备位号", 8, "T-101", "")), nullptr);
  EXPECT_NE(FindLine(r, Line("备注信息", 8, "100.0000", "")), nullptr);
}

TEST_F(ReportCase, TitleRuleAndHeadingsCarryTheirStyle) {
  Report r = BuildReport(form, env.status);
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(r[0], (ReportLine{"", 20, false}));
  EXPECT_EQ(r[1], (ReportLine{Blanks(10) + "筛板塔流体力学计算报告", 28, true}));
  EXPECT_EQ(r[2], (ReportLine{Blanks(8) + "━━━━━━━━━━━━━", 28, true}));
  EXPECT_EQ(r[3], ReportLine{});
  EXPECT_EQ(r[4], (ReportLine{Blanks(7) + "项目信息:", 22, true}));
  for (const char* heading : {"工艺数据:", "塔板结构数据(1):", "塔板结构数据(2):"}) {
    auto it = std::find_if(r.begin(), r.end(),
                           [&](const ReportLine& l) { return l.text == Blanks(7) + heading; });
    ASSERT_NE(it, r.end()) << heading;
    EXPECT_EQ(it->halfPoints, 22);
    EXPECT_TRUE(it->bold);
    EXPECT_EQ(*(it - 1), ReportLine{}) << heading;  // a blank line before every heading
  }
  // Field lines are in the default format.
  EXPECT_EQ(r[5].halfPoints, kDefaultHalfPoints);
  EXPECT_FALSE(r[5].bold);
}

TEST_F(ReportCase, OutOfDateResultsAreSaidFirstInBoldWithTheReason) {
  struct Case {
    PassOutcome outcome;
    std::string reason;
    std::vector<std::string> reasonLines;  // as the report shows them
  } cases[] = {
      {PassOutcome::Incomplete, "计算未完成!", {"计算未完成!"}},
      {PassOutcome::Stopped, "液泛! 请加大塔径", {"液泛! 请加大塔径"}},
      {PassOutcome::Failed,
       "'abc' is not a valid floating point value",
       {"'abc' is not a valid floating point value"}},
      // No reason given: the outcome speaks.
      {PassOutcome::Incomplete, "", {"计算未完成!"}},
      {PassOutcome::Stopped, "", {"计算中止"}},
      {PassOutcome::Failed, "", {"计算出错"}},
      // A line break would split a report line; each line of the reason gets its own.
      {PassOutcome::Stopped, "液泛!\r\n请加大塔径", {"液泛!", "请加大塔径"}},
  };
  EnterSieveCase();
  Pass();
  const Report body = BuildReport(form, PassStatus{});  // the results alone
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // Checks in a stale status would vouch for results that are not there: never listed.
    Report r = BuildReport(form, PassStatus{c.outcome, c.reason, {"所有设计校核均通过"}});
    const size_t notice = 1 + c.reasonLines.size();
    ASSERT_EQ(r.size(), notice + body.size());
    EXPECT_EQ(r[0], (ReportLine{Blanks(7) + "结果已过期：上次计算未完成，以下结果未必对应当前输入",
                                22, true}));
    for (size_t i = 0; i < c.reasonLines.size(); ++i) {
      const std::string lead = i == 0 ? Blanks(7) + "原因：" : Blanks(13);
      EXPECT_EQ(r[1 + i], (ReportLine{lead + c.reasonLines[i], 22, true})) << i;
    }
    // The report itself follows unchanged.
    EXPECT_TRUE(std::equal(body.begin(), body.end(), r.begin() + static_cast<long>(notice)));
  }
}

TEST_F(ReportCase, DesignChecksOfACompletedPassFollowTheResultsUnderTheirHeading) {
  struct Case {
    PassStatus status;
    std::vector<std::string> listed;
  } cases[] = {
      {{PassOutcome::Succeeded, {}, {"所有设计校核均通过"}}, {"所有设计校核均通过"}},
      {{PassOutcome::Succeeded, {}, {"降液管停留时间 2.1 s < 3 s", "孔动能因子 7.2 < 8"}},
       {"降液管停留时间 2.1 s < 3 s", "孔动能因子 7.2 < 8"}},
      {{PassOutcome::Succeeded, {}, {"第一行\n第二行"}}, {"第一行", "第二行"}},
      {{PassOutcome::Succeeded, {}, {}}, {}},
      {{PassOutcome::NotRun, {}, {"所有设计校核均通过"}}, {}},  // no pass vouches for them
  };
  EnterSieveCase();
  Pass();
  const Report body = BuildReport(form, PassStatus{});  // the results alone
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed.size());
    Report r = BuildReport(form, c.status);
    if (c.listed.empty()) {
      EXPECT_EQ(r, body);
      continue;
    }
    ASSERT_EQ(r.size(), body.size() + 2 + c.listed.size());
    EXPECT_TRUE(std::equal(body.begin(), body.end(), r.begin()));
    EXPECT_EQ(r[body.size()], ReportLine{});
    EXPECT_EQ(r[body.size() + 1], (ReportLine{Blanks(7) + "设计校核:", 22, true}));
    for (size_t i = 0; i < c.listed.size(); ++i)
      EXPECT_EQ(r[body.size() + 2 + i], ReportLine{Blanks(8) + c.listed[i]}) << i;
  }
}

TEST(AppendFieldLines, NamesTheFormLacksAndMissingUnitsAreTolerated) {
  KolvaneForm form;
  Report r;
  constexpr std::string_view names[] = {"NoSuchD", "OBJNameD", "HTD"};
  form.Find<TEdit>("OBJNameD")->SetText("x");
  form.RemoveComponent("HTU");
  form.Field(Var::HT).SetText("0.45");
  AppendFieldLines(form, r, names, 4);
  EXPECT_EQ(Texts(r), (std::vector<std::string>{Line("项目名称", 8, "x", ""),
                                                Line("塔板间距", 8, "0.4500", "")}));
}

TEST(PictureBase, DropsExtensionAndTrailingR) {
  struct Case {
    const char* report;
    const char* base;
  } cases[] = {
      {"/a/T1_R.doc", "/a/T1"},     {"/a/case2.doc", "/a/case2"}, {"/a/x_r.DOC", "/a/x"},
      {"/a/x_R_R.doc", "/a/x_R"},   {"/a/x_RR.doc", "/a/x_RR"},   {"/a/T1_R", "/a/T1"},
      {"/a/v1.0_R.doc", "/a/v1.0"}, {"/a/R.doc", "/a/R"},         {"/a/T1_R.x.doc", "/a/T1_R.x"},
      {"T1_R.doc", "T1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureBase(c.report).string(), c.base) << c.report;
  EXPECT_EQ((PictureBase("/a/T1_R.doc").string() + "_L.bmp"), "/a/T1_L.bmp");
}

TEST(ReportFiles, ProposedNameFollowsTheProject) {
  struct Case {
    const char* project;
    const char* report;
  } cases[] = {
      {"C:\\a\\T1.try", "C:\\a\\T1_R.doc"},  // a name from a Windows machine stays whole
      {"/a/T1.try", "/a/T1_R.doc"},         {"/a.b/T1", "/a.b/T1_R.doc"},
      {"/a/v1.0.try", "/a/v1.0_R.doc"},     {"", "_R.doc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultReportName(c.project), c.report) << c.project;
  // The proposed report gives the pictures of the project's own name.
  EXPECT_EQ(PictureBase(DefaultReportName("C:\\a\\T1.try")).string() + "_A.bmp", "C:\\a\\T1_A.bmp");
  FileDialogRequest dialog = ReportSaveDialog("/p/T1.try", "/opt/kolvane");
  EXPECT_EQ(dialog.title, "保存报表文件");
  EXPECT_EQ(dialog.filter, "报表文件(*.doc)|*.doc");
  EXPECT_EQ(dialog.defaultExt, "doc");
  EXPECT_EQ(dialog.initialDir, "/opt/kolvane");
  EXPECT_EQ(dialog.fileName, "/p/T1_R.doc");
  EXPECT_TRUE(dialog.overwritePrompt);
}

// The sieve case settled as the program settles it; the fixture is GBK, as the report reads in a
// GBK editor. KOLVANE_UPDATE_GOLDEN=1 rewrites it.
TEST_F(ReportCase, SieveCaseMatchesGolden) {
  EnterSieveCase();
  const PassStatus resultsOnly;  // no notice, no checks
  for (int pass = 0; pass < 10; ++pass) {
    std::string before = PlainText(BuildReport(form, resultsOnly));
    Pass();
    if (PlainText(BuildReport(form, resultsOnly)) == before) break;
  }
  std::string fresh = PlainText(BuildReport(form, resultsOnly)) + "\n";
  const auto golden = std::filesystem::path(KOLVANE_TEST_DATA) / "report" / "sieve_case.txt";
  if (std::getenv("KOLVANE_UPDATE_GOLDEN")) test::WriteBytes(golden, Utf8ToGbk(fresh));
  EXPECT_EQ(fresh, GbkToUtf8(test::ReadBytes(golden)));
  // A pass that completed without checks to show adds nothing.
  for (PassOutcome outcome : {PassOutcome::NotRun, PassOutcome::Succeeded}) {
    EXPECT_EQ(PlainText(BuildReport(form, PassStatus{outcome, {}, {}})) + "\n",
              GbkToUtf8(test::ReadBytes(golden)));
  }
}

}  // namespace
}  // namespace kolvane::report
