// The manual the build wrote beside the programs: the program's help looks its topics up by
// bookmark title, so every field's caption must be there once, at the page of its heading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "core/VariableCatalogue.h"
#include "help/generator/ManualSource.h"
#include "tests/support/PdfReading.h"
#include "tests/support/PopplerTools.h"

namespace kolvane {
namespace {

using test::Normalised;
using test::PageText;

const std::filesystem::path kManual = KOLVANE_MANUAL_PDF;
const std::filesystem::path kSource = KOLVANE_MANUAL_SOURCE;
const std::string kFirstChapter = "第一章 绪论";

// The manual is read once for all the tests: it does not change while they run.
class BuiltManualTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    document = std::make_unique<QPdfDocument>();
    loaded = document->load(QString::fromStdString(kManual.string()));
    marks = test::Bookmarks(*document);
  }
  static void TearDownTestSuite() {
    document.reset();  // before the application goes
  }
  void SetUp() override { ASSERT_EQ(loaded, QPdfDocument::Error::None) << kManual; }

  static std::map<std::string, std::vector<test::PdfBookmark>> ByTitle() {
    std::map<std::string, std::vector<test::PdfBookmark>> titles;
    for (const auto& m : marks)
      titles[m.title].push_back(m);
    return titles;
  }

  static inline std::unique_ptr<QPdfDocument> document;
  static inline QPdfDocument::Error loaded = QPdfDocument::Error::Unknown;
  static inline std::vector<test::PdfBookmark> marks;
};

// The text of the first paragraph under a chapter or topic of the source (a chapter may open with
// a topic heading first), as the generator reads it.
std::string FirstParagraph(const std::string& heading) {
  const std::vector<manual::Block> blocks = manual::ReadManual(kSource);
  bool under = false;
  for (const manual::Block& b : blocks) {
    if (!under) {
      under = (b.kind == manual::BlockKind::Chapter || b.kind == manual::BlockKind::Topic) &&
              b.title == heading;
    } else if (b.kind == manual::BlockKind::Paragraph) {
      std::string text;
      for (const manual::Span& span : b.text)
        text += span.text;
      return text;
    }
  }
  return "";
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
    ASSERT_LT(m.page, document->pageCount()) << m.title;
    EXPECT_TRUE(PageText(*document, m.page).contains(Normalised(m.title)))
        << '"' << m.title << "\" on page " << m.page + 1;
  }
}

TEST_F(BuiltManualTest, EveryBookmarkPointsAtItsHeadingOnThePage) {
  // The viewer scrolls to this position, so it must be the heading's and not the page's top.
  QPdfBookmarkModel model(nullptr);
  model.setDocument(document.get());
  for (const auto& m : marks) {
    const QPointF at =
        test::FindBookmark(model, m.title).data(int(QPdfBookmarkModel::Role::Location)).toPointF();
    const std::optional<QRectF> box = test::HeadingBox(*document, m.page, m.title);
    ASSERT_TRUE(box.has_value()) << '"' << m.title << "\" on page " << m.page + 1;
    // The glyphs start a little below the top of their line.
    EXPECT_GE(box->top(), at.y() - 0.5) << m.title;
    EXPECT_LE(box->top(), at.y() + 8) << m.title;
    EXPECT_NEAR(box->left(), at.x(), 3) << m.title;
  }
}

TEST_F(BuiltManualTest, EachTopicShowsItsFigures) {
  ASSERT_TRUE(test::PopplerInstalled()) << test::kPopplerMissing;
  // Where each heading stands; an image belongs to the last heading above it.
  QPdfBookmarkModel model(nullptr);
  model.setDocument(document.get());
  struct Start {
    std::string title;
    std::pair<int, double> at;  // page from 1, points from its top
  };
  std::vector<Start> starts;
  for (const auto& m : marks) {
    const QPointF at =
        test::FindBookmark(model, m.title).data(int(QPdfBookmarkModel::Role::Location)).toPointF();
    starts.push_back({m.title, {m.page + 1, at.y()}});
  }
  test::ScratchDir dir;
  std::map<std::string, int> figures;
  for (const test::PlacedImage& image : test::PlacedImages(kManual, dir)) {
    const std::pair<int, double> at{image.page, image.top};
    const Start* topic = nullptr;
    for (const Start& s : starts)
      if (s.at <= at && (!topic || topic->at < s.at)) topic = &s;
    ++figures[topic ? topic->title : "(before the first heading)"];
  }
  EXPECT_EQ(figures, (std::map<std::string, int>{{"窗口的组成 ", 1},
                                                 {"负荷性能图的构成 ", 1},
                                                 {"塔板布置图 ", 1},
                                                 {"导出PDF ", 1},
                                                 {"全塔校核 ", 1}}));
}

TEST_F(BuiltManualTest, TheTextOfTheSourceComesOutOfThePdf) {
  const auto titles = ByTitle();
  // The paragraph may go on over the next page.
  for (const std::string& heading : {kFirstChapter, std::string("气相密度")}) {
    SCOPED_TRACE(heading);
    const std::string paragraph = FirstParagraph(heading);
    ASSERT_FALSE(paragraph.empty()) << "no paragraph under " << heading;
    const auto it = titles.find(heading + " ");
    ASSERT_NE(it, titles.end());
    const int page = it->second[0].page;
    QString text = PageText(*document, page);
    if (page + 1 < document->pageCount()) text += PageText(*document, page + 1);
    EXPECT_TRUE(text.contains(Normalised(paragraph))) << paragraph;
  }
  const auto fonts = test::CountEmbeddedFonts(kManual);
  EXPECT_GE(fonts.descriptors, 2);
  EXPECT_EQ(fonts.programs, fonts.descriptors) << "a font is not embedded";
}

}  // namespace
}  // namespace kolvane
