// The printed report's content, before any page: what the RTF report lists, in its order, with
// numbers as an engineer writes them, the title block and the sign-off names.
#include "report/CaseReport.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/Numbers.h"
#include "report/Report.h"
#include "tests/engine/EngineFixture.h"

namespace kolvane::report {
namespace {

using test::EngineCase;

struct CaseReport : ::testing::Test, EngineCase {
  void Settle() {
    EnterSieveCase();
    for (int pass = 0; pass < 3; ++pass)
      Pass();
  }
  PrintedReport Printed(const PassStatus& status) {
    return CasePrintedReport(form, status, params, {}, "2026-01-02");
  }
  // Every field of the case's section, in order.
  static std::vector<PrintedField> Fields(const PrintedReport& r) {
    std::vector<PrintedField> fields;
    for (const PrintedBlock& block : r.sections.at(0).blocks) {
      if (const auto* f = std::get_if<PrintedFields>(&block))
        fields.insert(fields.end(), f->fields.begin(), f->fields.end());
    }
    return fields;
  }
  static const PrintedField* Find(const std::vector<PrintedField>& fields,
                                  const std::string& label) {
    for (const PrintedField& f : fields)
      if (f.label == label) return &f;
    return nullptr;
  }
};

// The labels of the RTF report's field and choice lines, up to its design checks.
std::vector<std::string> RtfLabels(const Report& rtf) {
  std::vector<std::string> labels;
  bool project = false;
  for (const ReportLine& line : rtf) {
    if (line.text.ends_with("设计校核:")) break;
    if (line.text.ends_with("项目信息:")) project = true;
    if (line.text.ends_with("工艺数据:")) project = false;
    // Field and choice lines are in the default format, after eight blanks.
    const bool styled = line.halfPoints != kDefaultHalfPoints || line.bold;
    if (project || styled || !line.text.starts_with("        ") || Trim(line.text).empty())
      continue;
    const std::string_view text = Trim(line.text);
    labels.emplace_back(text.substr(0, text.find(' ')));
  }
  return labels;
}

TEST_F(CaseReport, ListsWhatTheRtfReportListsInItsOrder) {
  Settle();
  for (int passes : {1, 4}) {
    SCOPED_TRACE(passes);
    Enter(Var::DCN, std::to_string(passes));
    Pass();
    std::vector<std::string> printed;
    for (const PrintedField& f : Fields(Printed(env.status)))
      printed.push_back(f.label);
    EXPECT_EQ(printed, RtfLabels(BuildReport(form, env.status)));
  }
}

TEST_F(CaseReport, NumbersToTheSettingsFiguresCountsWhole) {
  Settle();
  Enter(Var::HT, "0.4567891");  // shown in m
  Enter(Var::Sl, "0.0048");     // N/m: four decimals would say 0.0048 as 0.0048 too, so
  Enter(Var::Denl, "800.123");  // the zeros of 800.1230 are the test
  struct Case {
    const char* figures;
    const char* spacing;
    const char* density;
  } cases[] = {{"4", "0.4568", "800.1"}, {"3", "0.457", "800"}, {"6", "0.456789", "800.123"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figures);
    params.DefaultVL().SetValue("有效数字", c.figures);
    const std::vector<PrintedField> fields = Fields(Printed(env.status));
    ASSERT_NE(Find(fields, "塔板间距"), nullptr);
    EXPECT_EQ(Find(fields, "塔板间距")->value, c.spacing);
    EXPECT_EQ(Find(fields, "塔板间距")->unit, "m");
    EXPECT_EQ(Find(fields, "液相表面张力")->value, "0.0048");
    EXPECT_EQ(Find(fields, "液相密度")->value, c.density);
    // Counts keep every figure, and no decimals.
    const std::string holes = form.Field(Var::n).Text();
    EXPECT_EQ(Find(fields, "孔数")->value, FormatFixed(ParseNumber(holes), 0));
    EXPECT_EQ(Find(fields, "流型数")->value, "1");
  }
}

TEST_F(CaseReport, TitleBlockSignOffAndTextTakenAsTyped) {
  Settle();
  form.Find<TEdit>("OBJNameD")->SetText("2024");
  form.Find<TEdit>("DeviceNoD")->SetText("T-101");
  params.DefaultVL().SetValue("设计", "张工");
  params.DefaultVL().SetValue("审核", "李工");
  const PrintedReport r = Printed(env.status);
  EXPECT_EQ(r.title, "筛板塔流体力学计算报告");
  EXPECT_EQ(r.date, "2026-01-02");
  ASSERT_EQ(r.project.size(), 5u);
  EXPECT_EQ(r.project[0].label, "项目名称");
  EXPECT_EQ(r.project[0].value, "2024");  // a name, not 2024.0000
  EXPECT_EQ(r.project[3].value, "T-101");
  const auto* signOff = std::get_if<PrintedSignOff>(&r.sections.at(0).blocks.back());
  ASSERT_NE(signOff, nullptr);
  EXPECT_EQ(signOff->names, (std::array<std::string, 3>{"张工", "", "李工"}));
  EXPECT_EQ(signOff->date, "2026-01-02");
}

TEST_F(CaseReport, OutOfDateResultsAreSaidFirstAndGoWithoutChecksOrPictures) {
  Settle();
  PrintedPicture picture;
  picture.caption = "负荷性能图";
  const PassStatus stale{PassOutcome::Stopped, "液泛!\n请加大塔径", {"所有设计校核均通过"}};
  const PrintedReport r = CasePrintedReport(form, stale, params, {}, "d");
  const auto& blocks = r.sections.at(0).blocks;
  const auto* notice = std::get_if<PrintedLines>(&blocks.front());
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->notice);
  EXPECT_EQ(notice->lines,
            (std::vector<std::string>{"结果已过期：上次计算未完成，以下结果未必对应当前输入",
                                      "原因：液泛!", "　　　请加大塔径"}));
  bool checks = false, noPictures = false;
  for (const PrintedBlock& block : blocks) {
    if (const auto* h = std::get_if<PrintedHeading>(&block)) checks |= h->text == "设计校核";
    if (const auto* l = std::get_if<PrintedLines>(&block))
      noPictures |= l->lines == std::vector<std::string>{kNoPictures};
  }
  EXPECT_FALSE(checks);
  EXPECT_TRUE(noPictures);
  // After a pass that succeeded: its checks, then the pictures given, then the sign-off.
  const PassStatus done{PassOutcome::Succeeded, {}, {"设计校核: 全部通过"}};
  const PrintedReport fresh = CasePrintedReport(form, done, params, {picture, picture}, "d");
  const auto& after = fresh.sections.at(0).blocks;
  ASSERT_GE(after.size(), 5u);
  EXPECT_EQ(std::get<PrintedHeading>(after[after.size() - 5]).text, "设计校核");
  EXPECT_EQ(std::get<PrintedLines>(after[after.size() - 4]).lines,
            std::vector<std::string>{"设计校核: 全部通过"});
  EXPECT_EQ(std::get<PrintedPicture>(after[after.size() - 3]).caption, "负荷性能图");
  EXPECT_TRUE(std::holds_alternative<PrintedPicture>(after[after.size() - 2]));
  EXPECT_TRUE(std::holds_alternative<PrintedSignOff>(after.back()));
}

}  // namespace
}  // namespace kolvane::report
