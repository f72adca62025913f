// The manual the build wrote beside the programs: the program's help looks its topics up by
// bookmark title, so every field's caption must be there once, at the page of its heading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>

#include "core/VariableCatalogue.h"
#include "tests/help/PdfReading.h"

namespace kolvane {
namespace {

using test::Normalised;
using test::PageText;

const std::filesystem::path kManual = KOLVANE_MANUAL_PDF;
const std::filesystem::path kSource = KOLVANE_MANUAL_SOURCE;
const std::string kFirstChapter = "第一章 绪论";

class BuiltManualTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(document.load(QString::fromStdString(kManual.string())), QPdfDocument::Error::None)
        << kManual;
    marks = test::Bookmarks(document);
  }
  std::map<std::string, std::vector<test::PdfBookmark>> ByTitle() const {
    std::map<std::string, std::vector<test::PdfBookmark>> titles;
    for (const auto& m : marks)
      titles[m.title].push_back(m);
    return titles;
  }

  QPdfDocument document;
  std::vector<test::PdfBookmark> marks;
};

// The first paragraph under a heading of the source, its markup taken away.
std::string FirstParagraph(const std::string& heading) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(kSource)) {
    if (std::regex_match(e.path().filename().string(), std::regex("[0-9][0-9]-.*\\.md")))
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  bool under = false;
  std::string paragraph;
  for (const auto& file : files) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!under) {
        under = line == heading;
        continue;
      }
      const bool plain =
          !line.empty() && line[0] != '#' && line[0] != '-' && line[0] != '|' && line[0] != ' ';
      if (plain)
        paragraph += line;
      else if (!paragraph.empty())  // a chapter may open with a topic heading first
        return std::regex_replace(paragraph, std::regex("`|\\*\\*"), "");
    }
  }
  return std::regex_replace(paragraph, std::regex("`|\\*\\*"), "");
}

TEST_F(BuiltManualTest, EveryFieldTopicAndTheFirstChapterAreBookmarkedOnce) {
  const auto titles = ByTitle();
  auto expectOnce = [&](const std::string& title, int level) {
    const auto it = titles.find(title);
    ASSERT_NE(it, titles.end()) << '"' << title << "\" is no bookmark";
    ASSERT_EQ(it->second.size(), 1u) << '"' << title << '"';
    EXPECT_EQ(it->second[0].level, level) << '"' << title << '"';
  };
  expectOnce(kFirstChapter + " ", 0);
  ASSERT_EQ(Variables().size(), 53u);
  for (const VariableDef& v : Variables())
    expectOnce(std::string(v.caption) + " ", 1);
}

TEST_F(BuiltManualTest, NoTitleStandsTwiceAndEveryOneEndsInOneBlank) {
  for (const auto& [title, list] : ByTitle()) {
    EXPECT_EQ(list.size(), 1u) << '"' << title << '"';
    EXPECT_TRUE(title.size() >= 2 && title.back() == ' ' && title[title.size() - 2] != ' ')
        << '"' << title << '"';
  }
}

TEST_F(BuiltManualTest, EveryBookmarkLeadsToThePageOfItsHeading) {
  ASSERT_FALSE(marks.empty());
  for (const auto& m : marks) {
    ASSERT_GE(m.page, 0) << m.title;
    ASSERT_LT(m.page, document.pageCount()) << m.title;
    EXPECT_TRUE(PageText(document, m.page).contains(Normalised(m.title)))
        << '"' << m.title << "\" on page " << m.page + 1;
  }
}

TEST_F(BuiltManualTest, TheTextOfTheSourceComesOutOfThePdf) {
  const auto titles = ByTitle();
  // The paragraph may go on over the next page.
  for (const std::string& heading : {kFirstChapter, std::string("气相密度")}) {
    SCOPED_TRACE(heading);
    const std::string level = heading == kFirstChapter ? "# " : "## ";
    const std::string paragraph = FirstParagraph(level + heading);
    ASSERT_FALSE(paragraph.empty()) << "no paragraph under " << heading;
    const auto it = titles.find(heading + " ");
    ASSERT_NE(it, titles.end());
    const int page = it->second[0].page;
    QString text = PageText(document, page);
    if (page + 1 < document.pageCount()) text += PageText(document, page + 1);
    EXPECT_TRUE(text.contains(Normalised(paragraph))) << paragraph;
  }
  const auto fonts = test::CountEmbeddedFonts(kManual);
  EXPECT_GE(fonts.descriptors, 2);
  EXPECT_EQ(fonts.programs, fonts.descriptors) << "a font is not embedded";
}

}  // namespace
}  // namespace kolvane
