// The source subset read into blocks, its errors and the bookmarks it gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "help/BookmarkTitle.h"
#include "help/generator/Contents.h"
#include "help/generator/Figures.h"
#include "help/generator/ManualSource.h"
#include "tests/support/TestFiles.h"

namespace kolvane::manual {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The same help test data as the PDF tests.
const std::filesystem::path kFixture = std::filesystem::path(KOLVANE_TEST_DATA) / "help";

// Reduces blocks to their kinds, so the block order can be matched in one expectation.
std::vector<BlockKind> Kinds(const std::vector<Block>& blocks) {
  std::vector<BlockKind> kinds;
  for (const Block& b : blocks)
    kinds.push_back(b.kind);
  return kinds;
}

// The fixture's two files give eleven blocks in file order, with the second chapter starting at
// blocks[8]. In a Span, the second field marks code and the third bold, as the inline cases below
// show.
TEST(ManualSourceTest, ReadsEveryElementOfTheSubsetInFileOrder) {
  const std::vector<Block> blocks = ReadManual(kFixture / "manual");
  using K = BlockKind;
  ASSERT_THAT(Kinds(blocks),
              ElementsAre(K::Chapter, K::Paragraph, K::Topic, K::Paragraph, K::List, K::Subheading,
                          K::Table, K::Code, K::Chapter, K::Topic, K::Paragraph));
  EXPECT_EQ(blocks[0].title, "第一章 试验");
  EXPECT_EQ(blocks[0].pos.line, 1);
  // Lines join without a blank.
  EXPECT_THAT(blocks[1].text, ElementsAre(Span{"第一段的第一行，第二行接在后面。"}));
  EXPECT_EQ(blocks[2].title, "气相密度");
  EXPECT_THAT(blocks[3].text, ElementsAre(Span{"含 "}, Span{"Denv", true, false}, Span{" 与 "},
                                          Span{"粗体", false, true}, Span{" 的段落。"}));
  EXPECT_THAT(blocks[4].items,
              ElementsAre(ElementsAre(Span{"第一项"}), ElementsAre(Span{"第二项接续的一行"}),
                          ElementsAre(Span{"第三项"})));
  EXPECT_EQ(blocks[5].title, "小节");
  const auto& rows = blocks[6].rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_THAT(rows[0], ElementsAre(ElementsAre(Span{"符号"}), ElementsAre(Span{"含义"})));
  EXPECT_THAT(rows[1][0], ElementsAre(Span{"HT", true, false}));
  // A cell may hold a bar character without the bar splitting the row.
  EXPECT_THAT(rows[2][0], ElementsAre(Span{"|"}));
  // Formula lines exactly as written after their four blanks.
  EXPECT_THAT(blocks[7].lines,
              ElementsAre("Uf = C * sqrt((Denl - Denv) / Denv)", "C  = C20 * (Sl / 0.02)^0.2"));
  EXPECT_THAT(blocks[8].pos.file, HasSubstr("02-second.md"));
}

// Angle brackets, ampersands and single asterisks stay literal. Bold markers inside a code span
// are kept as text. A code span inside bold splits the bold, and the code part is not bold.
TEST(ManualSourceTest, InlineMarkupAndPlainCharacters) {
  const SourcePos pos{"t.md", 1};
  EXPECT_THAT(ParseInline("a<b>&c *d*", pos), ElementsAre(Span{"a<b>&c *d*"}));
  EXPECT_THAT(ParseInline("`**x**`", pos), ElementsAre(Span{"**x**", true, false}));
  EXPECT_THAT(ParseInline("**a `b`**", pos),
              ElementsAre(Span{"a ", false, true}, Span{"b", true, false}));
}

struct BadSource {
  const char* name;
  const char* text;
  int line;
  const char* message;
};

TEST(ManualSourceTest, MarkupOutsideTheSubsetIsAnErrorAtItsLine) {
  const BadSource cases[] = {
      {"row with too few cells", "# a\n\n| a | b |\n|---|---|\n| 1 |\n", 5, "1 cells"},
      {"row with too many cells", "| a | b |\n|---|---|\n| 1 | 2 | 3 |\n", 3, "3 cells"},
      {"no separator row", "| a | b |\n| 1 | 2 |\n", 2, "separator"},
      {"table of a header only", "# a\n\n| a | b |\n", 3, "separator"},
      {"separator of another width", "| a | b |\n|---|\n", 2, "separator has 1"},
      {"row without its closing bar", "| a | b |\n|---|---|\n| 1 | 2\n", 3, "end with |"},
      {"open code span", "# a\n\ntext `x\n", 3, "`"},
      {"open bold", "text\nmore **x\n", 1, "**"},
      {"fourth heading level", "#### a\n", 1, "level 4"},
      {"heading without title", "# a\n## \n", 2, "without a title"},
      {"three blanks of indent", "# a\n   x\n", 2, "indented by 3"},
      {"tab", "\tx\n", 1, "tab"},
      {"rule", "a\n\n---\n", 3, "rules"},
      {"figure of a file, not of a picture the build draws", "# a\n\n![图 1 x](x.png)\n", 3,
       "figure:name"},
  };
  for (const BadSource& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseManualText(c.text, "t.md");
      ADD_FAILURE() << "no error";
    } catch (const ManualError& e) {
      EXPECT_THAT(e.what(), HasSubstr("t.md:" + std::to_string(c.line) + ": "));
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

// Captions must be numbered 图 1, 图 2 … in order. Each figure must be referred to by its number
// somewhere in its own topic, before or after it, table cells included; "图 12" does not count as 图
// 1.
TEST(ManualSourceTest, FiguresAreNumberedInOrderAndReferredToInTheirTopic) {
  const struct {
    const char* name;
    const char* text;
    const char* error;  // empty: none
  } cases[] = {
      {"referred to before", "# a\n\n见图 1。\n\n![图 1 x](figure:p)\n", ""},
      {"referred to after, in a table",
       "# a\n\n![图 1 x](figure:p)\n\n| 图 1 中 | 是 |\n|---|---|\n| a | b |\n", ""},
      {"two in order", "# a\n\n图 1 和图 2。\n\n![图 1 x](figure:p)\n\n![图 2 y](figure:q)\n", ""},
      {"numbered out of order", "# a\n\n见图 2。\n\n![图 2 x](figure:p)\n", "must start with 图 1"},
      {"without a number", "# a\n\n见图。\n\n![示例 x](figure:p)\n", "must start with 图 1"},
      {"referred to nowhere", "# a\n\n文字。\n\n![图 1 x](figure:p)\n", "referred to nowhere"},
      {"referred to in the topic before only", "# a\n\n见图 1。\n\n## b\n\n![图 1 x](figure:p)\n",
       "its topic \"b\""},
      {"图 12 is no reference to 图 1", "# a\n\n见图 12。\n\n![图 1 x](figure:p)\n",
       "referred to nowhere"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Block> blocks = ParseManualText(c.text, "t.md");
    // An empty error string marks a case that must pass.
    if (std::string(c.error).empty()) {
      EXPECT_NO_THROW(CheckFigures(blocks));
      continue;
    }
    try {
      CheckFigures(blocks);
      ADD_FAILURE() << "no error";
    } catch (const ManualError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.error));
    }
  }
}

// "  b" and "    c" continue the item and join without blanks into "abc". The unindented "d"
// starts a paragraph, and only after the blank line does a four-blank indent make code.
TEST(ManualSourceTest, ListItemsContinueOnlyOnIndentedLines) {
  const auto blocks = ParseManualText("- a\n  b\n    c\nd\n\n    f = 1\n", "t.md");
  using K = BlockKind;
  ASSERT_THAT(Kinds(blocks), ElementsAre(K::List, K::Paragraph, K::Code));
  EXPECT_THAT(blocks[0].items, ElementsAre(ElementsAre(Span{"abc"})));
  EXPECT_THAT(blocks[2].lines, ElementsAre("f = 1"));
}

// Chapters are level 1 and topics level 2; the subheading gets no bookmark. Destinations t0 to t3
// count the bookmarked headings in order.
TEST(ManualSourceTest, BookmarksAreTheChaptersAndTopicsTitledWithATrailingBlank) {
  const std::vector<Bookmark> marks = Bookmarks(ReadManual(kFixture / "manual"));
  std::vector<std::tuple<int, std::string, std::string>> seen;
  for (const Bookmark& m : marks)
    seen.emplace_back(m.level, help::BookmarkTitle(m.heading), m.dest);
  EXPECT_THAT(seen,
              ElementsAre(std::tuple(1, "第一章 试验 ", "t0"), std::tuple(2, "气相密度 ", "t1"),
                          std::tuple(1, "第二章 另一章 ", "t2"), std::tuple(2, "液相密度 ", "t3")));
}

// The message names the second title's file and line, the title itself, and where the first one
// stands.
TEST(ManualSourceTest, TwoEqualTitlesAreAnErrorNamingBoth) {
  const auto blocks = ReadManual(kFixture / "duplicate");
  try {
    Bookmarks(blocks);
    FAIL() << "no error";
  } catch (const ManualError& e) {
    EXPECT_THAT(e.what(), HasSubstr("02-b.md:3: "));
    EXPECT_THAT(e.what(), HasSubstr("塔径"));
    EXPECT_THAT(e.what(), HasSubstr("01-a.md:3"));
  }
}

TEST(ManualSourceTest, AFolderMustHoldChaptersAndStartWithOne) {
  const test::ScratchDir dir;
  EXPECT_THROW(ReadManual(dir / "missing"), ManualError);
  EXPECT_THROW(ReadManual(dir.Path()), ManualError);  // no NN-*.md at all
  std::ofstream(dir / "README.md") << "# 说明\n";
  EXPECT_THROW(ReadManual(dir.Path()), ManualError);
  std::ofstream(dir / "01-a.md") << "## 主题\n\n段落。\n";
  try {
    ReadManual(dir.Path());
    FAIL() << "no error";
  } catch (const ManualError& e) {
    EXPECT_THAT(e.what(), HasSubstr("01-a.md:1: "));
  }
}

}  // namespace
}  // namespace kolvane::manual
