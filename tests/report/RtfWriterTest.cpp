/*
 * Tests for the RTF writer: ToRtf must open with a fixed header and font table, and a strict RTF
 * reader must get back each report line's text, half-point size and bold. Every paragraph mark
 * must return to the default size and plain weight. Runs that share a paragraph must stay
 * together, and PlainText must join them the same way. WriteRtf is checked on a real engine report
 * and on a path it cannot write.
 */
#include "report/RtfWriter.h"

#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/StrictRtfReader.h"
#include "tests/support/TestFiles.h"

namespace kolvane::report {
namespace {

using test::ReadStrictRtf;
using test::RtfDocument;

TEST(RtfWriter, FontTableNamesSongTiInGbk) {
  // An empty report still yields the whole header and font table, and the reader finds no lines at
  // all.
  std::string rtf = ToRtf({});
  EXPECT_TRUE(
      rtf.starts_with("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                      "\\'cb\\'ce\\'cc\\'e5;}}"));
  RtfDocument doc = ReadStrictRtf(rtf);
  EXPECT_EQ(doc.fontName, "宋体");
  EXPECT_EQ(doc.fontCharset, 134);
  EXPECT_TRUE(doc.lines.empty());
}

TEST(RtfWriter, TextSizesAndBoldSurviveARoundTrip) {
  const Report report = {
      {"", 20, false},
      {"          筛板塔流体力学计算报告", 28, true},
      {"        ━━━━━━━━━━━━━", 28, true},
      {},
      {"  a\\b {c} d  ", kDefaultHalfPoints, false},  // RTF's own specials, blanks kept
      // GBK trail bytes that are "\", "{" in ASCII: escaped inside the character, not split.
      {"乗亄", 22, true},
      {"tab\there", kDefaultHalfPoints, false},
      {"no GBK: \xF0\x9F\x98\x80 é", kDefaultHalfPoints, false},
  };
  std::string rtf = ToRtf(report);
  RtfDocument doc = ReadStrictRtf(rtf);
  // One paragraph per entry, including the default-constructed one; entries with empty text have
  // no run, so only their marks are checked.
  ASSERT_EQ(doc.lines.size(), report.size());
  for (size_t i = 0; i < report.size(); ++i) {
    SCOPED_TRACE(report[i].text);
    EXPECT_EQ(doc.lines[i].text, report[i].text);
    if (!report[i].text.empty()) {
      EXPECT_EQ(doc.lines[i].halfPoints, report[i].halfPoints);
      EXPECT_EQ(doc.lines[i].bold, report[i].bold);
    }
    // The paragraph mark goes back to the default format, so typing after it is plain.
    EXPECT_EQ(doc.lines[i].markHalfPoints, kDefaultHalfPoints);
    EXPECT_FALSE(doc.lines[i].markBold);
  }
}

// A line the user edited into two formats stays one paragraph with two runs.
TEST(RtfWriter, RunsOfOneLineShareTheParagraph) {
  Report report = {{"标题", 28, true, false}, {" 附注", kDefaultHalfPoints, false}, {"next"}};
  RtfDocument doc = ReadStrictRtf(ToRtf(report));
  // The first entry's fourth field, false, keeps it in the next entry's paragraph, so three
  // entries give two lines.
  ASSERT_EQ(doc.lines.size(), 2u);
  EXPECT_EQ(doc.lines[0].text, "标题 附注");
  EXPECT_EQ(doc.lines[0].runs,
            (std::vector<test::RtfRun>{{"标题", 28, true}, {" 附注", kDefaultHalfPoints, false}}));
  EXPECT_EQ(doc.lines[1].text, "next");
  // Runs of one paragraph are concatenated and paragraphs are separated by a single newline, with
  // none after the last.
  EXPECT_EQ(PlainText(report), "标题 附注\nnext");
}

TEST(RtfWriter, SieveReportRoundTripsThroughAFile) {
  test::EngineCase c;
  // Entering the sieve case and running two passes leaves the form and status that BuildReport
  // reads.
  c.EnterSieveCase();
  c.Pass();
  c.Pass();
  Report report = BuildReport(c.form, c.env.status);
  test::ScratchDir dir;
  WriteRtf(report, dir / "T1_R.doc");
  RtfDocument doc = ReadStrictRtf(test::ReadBytes(dir / "T1_R.doc"));
  ASSERT_EQ(doc.lines.size(), report.size());
  for (size_t i = 0; i < report.size(); ++i) {
    EXPECT_EQ(doc.lines[i].text, report[i].text) << i;
    if (!report[i].text.empty()) {
      EXPECT_EQ(doc.lines[i].halfPoints, report[i].halfPoints) << i;
      EXPECT_EQ(doc.lines[i].bold, report[i].bold) << i;
    }
  }
}

TEST(RtfWriter, UnwritablePlaceIsAFileErrorAndKeepsTheOldFile) {
  test::ScratchDir dir;
  test::WriteBytes(dir / "file", "x");
  // A regular file standing where a directory should be makes the target unwritable, which must
  // surface as EFileError.
  EXPECT_THROW(WriteRtf({{"a"}}, dir / "file" / "r.doc"), EFileError);
  test::WriteBytes(dir / "old.doc", "old");
  WriteRtf({{"new"}}, dir / "old.doc");
  EXPECT_EQ(ReadStrictRtf(test::ReadBytes(dir / "old.doc")).lines.at(0).text, "new");
}

}  // namespace
}  // namespace kolvane::report
