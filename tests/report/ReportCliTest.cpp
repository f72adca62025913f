// kolvane-cli writing the report and its pictures after a run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Gbk.h"
#include "tests/support/CliRunner.h"
#include "tests/support/PdfPictures.h"
#include "tests/support/PdfReading.h"
#include "tests/support/PopplerTools.h"
#include "tests/support/TestFiles.h"

namespace {

using kolvane::test::ReadBytes;
using kolvane::test::ScratchDir;

int RunCli(const std::string& args) {
  return kolvane::test::RunCli(args).status;
}

const std::string kExample = std::string("calc --case ") + KOLVANE_EXAMPLES + "/sieve-tray.case";

std::string Escaped(const std::string& utf8) {
  std::string out;
  char buf[8];
  for (char c : kolvane::Utf8ToGbk(utf8)) {
    std::snprintf(buf, sizeof buf, "\\'%02x", static_cast<unsigned char>(c));
    out += buf;
  }
  return out;
}

TEST(ReportCli, ReportAndPicturesNamedAfterTheReport) {
  struct Case {
    const char* report;
    const char* base;
  } cases[] = {{"T1_R.doc", "T1"}, {"case2.doc", "case2"}};
  for (const Case& c : cases) {
    ScratchDir dir;
    ASSERT_EQ(RunCli(kExample + " --report " + (dir / c.report).string() + " --pictures"), 0)
        << c.report;
    std::string rtf = ReadBytes(dir / c.report);
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg936")) << c.report;
    EXPECT_NE(rtf.find(Escaped("塔流体力学计算报告")), std::string::npos);
    for (const char* suffix : {"_L.bmp", "_S.bmp"}) {
      auto picture = dir / (std::string(c.base) + suffix);
      ASSERT_TRUE(std::filesystem::exists(picture)) << picture;
      EXPECT_TRUE(ReadBytes(picture).starts_with("BM")) << picture;  // a bitmap, whatever else
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "T1_R_L.bmp"));
  }
}

TEST(ReportCli, ReportAloneWritesNoPicturesAndPicturesNeedAReport) {
  ScratchDir dir;
  ASSERT_EQ(RunCli(kExample + " --report " + (dir / "r.doc").string()), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "r.doc"));
  EXPECT_FALSE(std::filesystem::exists(dir / "r_L.bmp"));
  EXPECT_NE(RunCli(kExample + " --pictures"), 0);
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The painter keeps the drawing of the last pass that drew: after a later pass that did not
// succeed it would be taken for this case's. Only a case whose last pass succeeded has pictures.
TEST(ReportCli, PicturesOnlyOfACaseWhoseLastPassSucceeded) {
  struct Case {
    const char* args;
    int status;
    const char* outcome;
  } cases[] = {
      {"", 0, "done"},
      // It succeeds at 450 mm and floods at 100 mm.
      {" --type HTD=450 --type HTD=100", 2, "stopped"},
      {" --set TTD=", 2, "incomplete"},
      {" --set DenvD=abc", 1, "error"},
  };
  const std::string noPicture = "no picture is written";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ScratchDir dir;
    const std::string pictures = " --diagram '" + (dir / "d.png").string() + "' --plan '" +
                                 (dir / "p.bmp").string() + "' --report '" +
                                 (dir / "r.doc").string() + "' --pictures";
    for (bool json : {true, false}) {
      // An earlier report's pictures: replaced, or removed with no picture of this case to
      // take their place.
      for (const char* file : {"r_L.bmp", "r_S.bmp"})
        kolvane::test::WriteBytes(dir / file, "BM earlier");
      auto r = kolvane::test::RunCli(kExample + c.args + pictures + (json ? " --json" : ""));
      EXPECT_EQ(r.status, c.status) << r.err;
      const bool done = c.status == 0;
      for (const char* file : {"d.png", "p.bmp", "r_L.bmp", "r_S.bmp"})
        EXPECT_EQ(std::filesystem::exists(dir / file), done) << file;
      // The report says itself whether its results are out of date.
      EXPECT_TRUE(std::filesystem::exists(dir / "r.doc"));
      EXPECT_EQ(Count(r.err, noPicture), done ? 0 : 1) << r.err;
      // The case is printed all the same.
      if (json) {
        auto result = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(result.is_discarded()) << r.out << r.err;
        EXPECT_EQ(result["status"], c.outcome);
        EXPECT_EQ(result.contains("diagram"), done);
      } else {
        EXPECT_NE(r.out.find("status: " + std::string(c.outcome)), std::string::npos) << r.out;
      }
      std::filesystem::remove_all(dir.Path());
      std::filesystem::create_directory(dir.Path());
    }
  }
}

TEST(ReportCli, ReportPdfHoldsTheReportAndThePicturesOfACaseThatCompleted) {
  struct Case {
    const char* args;
    int status;
    bool pictures;
  } cases[] = {
      {"", 0, true},
      // Without the plate thickness the case does not complete: the report goes alone.
      {" --set TTD=", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ScratchDir dir;
    const auto file = dir / "r.pdf";
    auto r = kolvane::test::RunCli(kExample + c.args + " --report-pdf '" + file.string() + "'");
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(Count(r.err, "no picture is written"), c.pictures ? 0 : 1) << r.err;
    ASSERT_TRUE(std::filesystem::exists(file));
    // Drawn as lines and text: the file holds no image at all.
    EXPECT_TRUE(kolvane::test::ImageObjectSizes(ReadBytes(file)).empty());
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(QString::fromStdString(file.string())), QPdfDocument::Error::None);
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
      text += kolvane::test::PageText(pdf, page);
    EXPECT_TRUE(text.contains("筛板塔流体力学计算报告"));
    EXPECT_TRUE(text.contains("气相密度")) << text.toStdString();
    // The pictures' own text, as text.
    EXPECT_EQ(text.contains("筛板-负荷性能图"), c.pictures);
    EXPECT_EQ(text.contains("板面结构图"), c.pictures);
    EXPECT_EQ(text.contains("未附图"), !c.pictures);
    EXPECT_EQ(text.contains("结果已过期"), !c.pictures);
  }
}

// The words that are no quantity: the counts the report writes whole.
bool IsQuantity(const kolvane::test::NumberWord& word) {
  for (const char* before : {"流型数", "塔板分块", "孔数"})
    if (word.before == before) return false;
  return true;
}

// The example as an engineer files it: two A4 pages, the title block with the project, every
// page numbered, the pictures drawn as paths with their text as text, and no number written
// with more figures than the settings ask.
TEST(ReportCli, TheExampleFillsTwoPagesWithNumbersToTheSettingsFigures) {
  ASSERT_TRUE(kolvane::test::PopplerInstalled()) << kolvane::test::kPopplerMissing;
  for (int figures : {4, 3}) {
    SCOPED_TRACE(figures);
    ScratchDir dir;
    const auto file = dir / "r.pdf";
    kolvane::test::WriteBytes(
        dir / "Params.ini",
        kolvane::Utf8ToGbk("[DefaultVL]\n有效数字=" + std::to_string(figures) + "\n设计=张工\n"));
    auto r = kolvane::test::RunCli(kExample + " --params '" + (dir / "Params.ini").string() +
                                   "' --report-pdf '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string first = kolvane::test::LayoutText(file, 1);
    const std::string second = kolvane::test::LayoutText(file, 2);
    EXPECT_EQ(kolvane::test::LayoutText(file, 3), "");  // no third page
    EXPECT_NE(first.find("苯-甲苯精馏塔 示例"), std::string::npos) << first;
    // pdftotext sets the page number without its narrow blanks.
    EXPECT_NE(first.find("第1页共2页"), std::string::npos) << first;
    EXPECT_NE(second.find("第2页共2页"), std::string::npos) << second;
    EXPECT_NE(second.find("张工"), std::string::npos) << second;
    for (const char* label : {"液泛线", "漏液线", "操作线", "雾末夹带线", "板面结构图"})
      EXPECT_NE(second.find(label), std::string::npos) << label;
    EXPECT_EQ(kolvane::test::ImageCount(file), 0);
    EXPECT_LT(kolvane::test::DrawnPaths(file, 1, dir), 20);  // the title block's frame and rules
    EXPECT_GT(kolvane::test::DrawnPaths(file, 2, dir), 100);
    int quantities = 0;
    for (const auto& word : kolvane::test::NumberWords(first + second)) {
      if (!IsQuantity(word)) continue;
      ++quantities;
      EXPECT_LE(kolvane::test::SignificantFigures(word.number), figures)
          << word.number << " after " << word.before;
    }
    EXPECT_GT(quantities, 60);
  }
}

}  // namespace
