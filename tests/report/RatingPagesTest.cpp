// The column rating's pages of the printed report, for the example depropanizer: landscape, one
// line a stage, the section's results and the chart drawn as paths, numbers to the settings'
// significant figures.
#include <gtest/gtest.h>

#include <QPdfDocument>
#include <algorithm>
#include <sstream>
#include <string>

#include "links/TrayProfile.h"
#include "rating/ColumnRating.h"
#include "rating/DesignKey.h"
#include "rating/RatingOutput.h"
#include "rating/RatingPrintout.h"
#include "report/ReportPages.h"
#include "settings/UnitParams.h"
#include "tests/support/PopplerTools.h"
#include "tests/support/TestFiles.h"

namespace kolvane::rating {
namespace {

const ColumnRating& Example() {
  static const ColumnRating rating = [] {
    TFormParams params{"/nonexistent/kolvane-test/Params.ini"};
    const RatingDesign design = DesignFromFile(KOLVANE_EXAMPLES "/depropanizer-sieve.try", params);
    const links::TrayProfileCase profile =
        links::ReadTrayProfile(KOLVANE_EXAMPLES "/depropanizer.csv");
    RatingOptions options;
    options.jobs = 2;
    return RateColumn(design, profile.columns.front(), {}, params, options);
  }();
  return rating;
}

report::PrintedReport WithRating(report::PrintedSection rating) {
  report::PrintedReport r;
  r.title = "筛板塔流体力学计算报告";
  r.date = "2026-01-02";
  r.sections.push_back({false, {report::PrintedLines{{"塔板"}}}});
  r.sections.push_back(std::move(rating));
  return r;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

TEST(RatingPages, OneLineAStageTheSectionResultsAndTheChart) {
  ASSERT_TRUE(test::PopplerInstalled()) << test::kPopplerMissing;
  const ColumnRating& rating = Example();
  ASSERT_EQ(rating.stages.size(), 30u);
  test::ScratchDir dir;
  const auto file = dir / "rating.pdf";
  report::WriteReportPdf(WithRating(RatingPrintout(rating, "", 4)), file);
  QPdfDocument pdf;
  ASSERT_EQ(pdf.load(QString::fromStdString(file.string())), QPdfDocument::Error::None);
  ASSERT_GE(pdf.pageCount(), 2);
  for (int page = 1; page < pdf.pageCount(); ++page)
    EXPECT_GT(pdf.pagePointSize(page).width(), pdf.pagePointSize(page).height()) << page;

  std::string text;
  for (int page = 2; page <= pdf.pageCount(); ++page)
    text += test::LayoutText(file, page);
  // The table's lines: the chart after them labels its stages too.
  const std::vector<std::string> lines = test::TextLines(text.substr(0, text.find("全塔校核图")));
  // The head on one line each: captions whole, units under them.
  const auto captions = std::ranges::find_if(
      lines, [](const std::string& line) { return line.find("降液管停留") != std::string::npos; });
  ASSERT_NE(captions, lines.end()) << text;
  for (const char* caption : {"级", "气相质量流量", "泛点率", "降液管液泛率", "降液管清液高",
                              "操作上限", "操作下限", "状态"})
    EXPECT_NE(captions->find(caption), std::string::npos) << caption << "\n" << *captions;
  // Each stage's line holds its status; a tray rated holds its eleven numbers.
  for (const StageResult& s : rating.stages) {
    SCOPED_TRACE(s.stage);
    int found = 0;
    for (const std::string& line : lines) {
      const std::vector<std::string> words = Words(line);
      if (words.empty() || words.front() != std::to_string(s.stage)) continue;
      ++found;
      EXPECT_NE(line.find(StatusText(s)), std::string::npos) << line;
      int numbers = 0;
      for (const test::NumberWord& w : test::NumberWords(line))
        numbers += w.before != "" && w.before != "*";
      if (s.state == StageState::Done) {
        EXPECT_GE(numbers, 11) << line;
      }
    }
    EXPECT_EQ(found, 1);
  }
  for (const char* expected : {"* 超出设计限值", "泛点率最高: 第 29 级", "全段压降: 19.62 kPa",
                               "全塔校核图", "设计泛点率 60%"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // Nothing with more figures than asked, but the stage numbers and the counts of stages.
  for (const test::NumberWord& w : test::NumberWords(text)) {
    if (w.before.empty() || w.before == "第" || w.before == "共" || w.before == "(未校核") continue;
    EXPECT_LE(test::SignificantFigures(w.number), 4) << w.number << " after " << w.before;
  }
  // The chart is drawn, not pasted in.
  EXPECT_EQ(test::ImageCount(file), 0);
  EXPECT_GT(test::DrawnPaths(file, pdf.pageCount(), dir), 50);
}

TEST(RatingPages, ARatingTheDesignLeftBehindSaysSoWithoutNumbers) {
  const report::PrintedSection section = RatingPrintout(Example(), "塔板间距 HT", 4);
  EXPECT_TRUE(section.landscape);
  ASSERT_EQ(section.blocks.size(), 2u);
  const auto& lines = std::get<report::PrintedLines>(section.blocks[1]).lines;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], RatingOutOfDate("塔板间距 HT"));
  EXPECT_EQ(lines[2], "全塔校核的结果未列入报表");
}

}  // namespace
}  // namespace kolvane::rating
