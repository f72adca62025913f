// The manual's window, alone and as the main window's help commands show it, on a small manual
// written with cairo at test time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfView>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <optional>

#include "help/HelpManual.h"
#include "tests/support/FixtureManual.h"
#include "tests/support/PdfReading.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/HelpViewer.h"

namespace kolvane::ui {
namespace {

using test::FixtureBookmark;
using test::MakeFixtureManual;

using help::kFirstChapterTopic;
using help::kViewerTitle;

// Two topics share a page; a blank page after the topics lets every topic's page scroll to
// the top.
std::vector<FixtureBookmark> ManualBookmarks() {
  auto bookmarks = test::StandardFixtureBookmarks();
  bookmarks.push_back({"液相密度 ", 2});
  bookmarks.push_back({"附录 ", 5});
  return bookmarks;
}

QString MarkedBookmark(const HelpViewer& viewer) {
  return viewer.Bookmarks()->currentIndex().data(int(QPdfBookmarkModel::Role::Title)).toString();
}

class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeFixtureManual(manual, ManualBookmarks());
    ASSERT_TRUE(viewer.Open(manual.string(), kViewerTitle));
    viewer.Show();
    window = viewer.Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }

  test::ScratchDir dir;
  std::filesystem::path manual = dir / "Manual.pdf";
  QtManualViewer viewer;
  HelpViewer* window = nullptr;
};

TEST_F(HelpViewerTest, BookmarkTitlesComeBackWithTheirTrailingBlank) {
  // The outline as the window's bookmark panel shows it.
  std::vector<std::pair<std::string, int>> marks;
  for (const test::PdfBookmark& m : test::Bookmarks(*window->BookmarkModel()))
    marks.emplace_back(m.title, m.page);
  EXPECT_EQ(marks, (std::vector<std::pair<std::string, int>>{{kFirstChapterTopic, 0},
                                                             {"气相密度 ", 1},
                                                             {"液相密度 ", 1},
                                                             {"塔径 ", 2},
                                                             {"附录 ", 4}}));
  EXPECT_EQ(window->Document()->pageCount(), 5);
}

TEST_F(HelpViewerTest, GoesToABookmarkByItsExactTitleOnly) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {kFirstChapterTopic, 0},
      {"气相密度 ", 1},
      {"塔径 ", 2},
      {"气相密度", std::nullopt},
      {"气相密度  ", std::nullopt},
      {"气相 ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [title, page] : cases) {
    SCOPED_TRACE(std::string("[") + title + "]");
    window->GoToPage(4);
    window->SidePanel()->setCurrentIndex(1);
    EXPECT_EQ(viewer.GoToBookmark(title), page.has_value());
    // Not found: the page and the panel stay as they were.
    EXPECT_EQ(window->CurrentPage(), page.value_or(4));
    EXPECT_EQ(MarkedBookmark(*window).toStdString(), page ? title : "");
    EXPECT_EQ(window->SidePanel()->currentWidget() == window->Bookmarks(), page.has_value());
  }
}

TEST_F(HelpViewerTest, WindowIsATopLevelNonModalWindowWithTheBookmarkPanel) {
  EXPECT_EQ(window->windowTitle(), kViewerTitle);
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->windowModality(), Qt::NonModal);
  EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
  EXPECT_TRUE(window->Bookmarks()->isVisible());
  EXPECT_EQ(window->SidePanel()->currentWidget(), window->Bookmarks());
}

TEST_F(HelpViewerTest, ClickingABookmarkGoesToItsPage) {
  QTreeView* tree = window->Bookmarks();
  const std::pair<int, int> cases[] = {{3, 2}, {1, 1}, {0, 0}, {4, 4}, {2, 1}};
  for (const auto& [row, page] : cases) {
    const QModelIndex index = tree->model()->index(row, 0);
    const QRect rect = tree->visualRect(index);
    ASSERT_FALSE(rect.isEmpty()) << row;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(window->CurrentPage(), page) << row;
    EXPECT_EQ(window->PageNumber()->value(), page + 1) << row;
    EXPECT_EQ(window->Bookmarks()->currentIndex(), index) << row;
  }
  // Leaving the bookmark's page leaves no stale mark.
  window->PreviousPage()->click();
  EXPECT_FALSE(window->Bookmarks()->currentIndex().isValid());
}

TEST_F(HelpViewerTest, PageButtonsAndPageNumberMoveThroughTheManual) {
  struct Step {
    const char* name;
    std::function<void(HelpViewer&)> act;
    int page;
  };
  const Step steps[] = {
      {"start", [](HelpViewer&) {}, 0},
      {"previous at the first page", [](HelpViewer& w) { w.PreviousPage()->click(); }, 0},
      {"next", [](HelpViewer& w) { w.NextPage()->click(); }, 1},
      {"page number 4", [](HelpViewer& w) { w.PageNumber()->setValue(4); }, 3},
      {"previous", [](HelpViewer& w) { w.PreviousPage()->click(); }, 2},
      {"page number 5", [](HelpViewer& w) { w.PageNumber()->setValue(5); }, 4},
      {"next at the last page", [](HelpViewer& w) { w.NextPage()->click(); }, 4},
  };
  for (const Step& step : steps) {
    step.act(*window);
    EXPECT_EQ(window->CurrentPage(), step.page) << step.name;
    EXPECT_EQ(window->PageNumber()->value(), step.page + 1) << step.name;
    EXPECT_EQ(window->PreviousPage()->isEnabled(), step.page > 0) << step.name;
    EXPECT_EQ(window->NextPage()->isEnabled(), step.page < 4) << step.name;
  }
}

TEST_F(HelpViewerTest, ZoomStepsFromTheFittedWidthAndBack) {
  QPdfView* view = window->View();
  ASSERT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
  window->ZoomIn();
  EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::Custom);
  const double in = view->zoomFactor();
  window->ZoomOut();
  window->ZoomOut();
  EXPECT_NEAR(view->zoomFactor(), in / 1.25 / 1.25, 1e-9);
  window->FitWidth();
  EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
  // The first step starts from what the fitted width showed, not from 100 %.
  window->ZoomIn();
  EXPECT_NEAR(view->zoomFactor(), in, 1e-9);
}

TEST_F(HelpViewerTest, SearchListsEachHitWithItsOwnLineAndGoesToIt) {
  window->SidePanel()->setCurrentIndex(1);
  window->SearchField()->setText("相密度");  // QTest types ASCII only
  QListView* results = window->SearchResults();
  // The model searches page by page on a timer.
  ASSERT_TRUE(QTest::qWaitFor([&] { return results->model()->rowCount() >= 2; }, 5000));
  QTest::qWait(200);
  const QStringList expected = {"第 2 页：气相密度", "第 2 页：液相密度"};
  ASSERT_EQ(results->model()->rowCount(), expected.size());
  for (int row = 0; row < expected.size(); ++row) {
    const QModelIndex hit = results->model()->index(row, 0);
    // With another CJK font a character may come back as its Kangxi radical.
    EXPECT_EQ(hit.data().toString().normalized(QString::NormalizationForm_KC),
              expected[row].normalized(QString::NormalizationForm_KC));
    window->GoToPage(4);
    results->activated(hit);
    EXPECT_EQ(window->CurrentPage(), 1) << row;
  }
}

// Where the view shows a heading drawn at `top` points on its page, in viewport pixels.
QRect HeadingInView(const HelpViewer& viewer, int page, double top, double height) {
  const QRect area = viewer.PageArea(page);
  const double scale = area.height() / viewer.Document()->pagePointSize(page).height();
  return QRect(area.left(), area.top() + qRound(top * scale), area.width(), qRound(height * scale));
}

TEST_F(HelpViewerTest, PageAreasAreWhereTheViewPutsThePages) {
  // A jump from another page scrolls the page's top to the view's top, as far as it scrolls.
  const auto expectTops = [&](const char* zoom) {
    const int max = window->View()->verticalScrollBar()->maximum();
    for (int page = 0; page < window->Document()->pageCount(); ++page) {
      window->GoToPage(page == 0 ? 1 : 0);
      window->GoToPage(page);
      const QRect area = window->PageArea(page);
      if (window->View()->verticalScrollBar()->value() < max) {
        EXPECT_EQ(area.top(), 0) << zoom << " page " << page;
      }
      EXPECT_NEAR(double(area.height()) / area.width(), 842.0 / 595.0, 0.01) << zoom;
      // The next page follows it, the view's spacing below.
      if (page + 1 < window->Document()->pageCount()) {
        EXPECT_EQ(window->PageArea(page + 1).top(),
                  area.bottom() + 1 + window->View()->pageSpacing());
      }
    }
  };
  expectTops("fitted width");
  window->resize(700, 900);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->View()->viewport()->width() < 500; }));
  expectTops("narrower window");
  window->ZoomIn();
  expectTops("zoomed in");
}

TEST_F(HelpViewerTest, ABookmarkShowsItsHeadingWhereverItStandsOnThePage) {
  // Headings at a page's foot, in its middle and at its top, on pages with a page after them.
  MakeFixtureManual(manual, {{kFirstChapterTopic, 1},
                             {"气相密度 ", 2, 770},
                             {"液相密度 ", 3, 420},
                             {"塔径 ", 4, 60},
                             {"塔板间距 ", 4, 780},
                             {"附录 ", 6}});
  ASSERT_TRUE(viewer.Open(manual.string(), kViewerTitle));
  const QRect view = window->View()->viewport()->rect();
  const struct {
    const char* title;
    int page;
    double top;
  } cases[] = {
      {"气相密度 ", 1, 770}, {"液相密度 ", 2, 420}, {"塔径 ", 3, 60}, {"塔板间距 ", 3, 780}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // From the first page and from the page after, F1's way and the bookmark panel's.
    for (const int from : {0, c.page + 1}) {
      window->GoToPage(from);
      ASSERT_TRUE(viewer.GoToBookmark(c.title));
      const QRect heading = HeadingInView(*window, c.page, c.top, test::kFixtureHeadingHeight);
      EXPECT_TRUE(view.contains(heading)) << "from page " << from << ": heading at "
                                          << heading.top() << " in a view of " << view.height();
      // Near the top, with some room above it.
      EXPECT_LT(heading.top(), view.height() / 4) << from;
      EXPECT_GT(heading.top(), 0) << from;
      EXPECT_EQ(MarkedBookmark(*window).toStdString(), c.title) << from;

      window->GoToPage(from);
      QTreeView* tree = window->Bookmarks();
      const QModelIndex index = test::FindBookmark(*tree->model(), c.title);
      ASSERT_TRUE(index.isValid());
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
      EXPECT_TRUE(view.contains(HeadingInView(*window, c.page, c.top, test::kFixtureHeadingHeight)))
          << "clicked from page " << from;
      EXPECT_EQ(MarkedBookmark(*window).toStdString(), c.title) << from;
    }
  }
  // Scrolled on until the heading's page has gone: the mark goes with it.
  ASSERT_TRUE(viewer.GoToBookmark("气相密度 "));
  window->GoToPage(3);
  EXPECT_FALSE(window->Bookmarks()->currentIndex().isValid());
}

TEST_F(HelpViewerTest, EscapeClosesTheWindow) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window->Bookmarks(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(HelpViewerTest, AnUnreadableFileLeavesTheShownManualAsItWas) {
  window->GoToPage(2);
  const QPdfDocument* shown = window->Document();
  test::WriteBytes(dir / "broken.pdf", "%PDF-1.5 no more");
  EXPECT_FALSE(viewer.Open((dir / "broken.pdf").string(), kViewerTitle));
  EXPECT_FALSE(viewer.Open((dir / "absent.pdf").string(), kViewerTitle));
  EXPECT_EQ(window->Document(), shown);
  EXPECT_EQ(window->CurrentPage(), 2);
  EXPECT_TRUE(viewer.GoToBookmark("塔径 "));
  EXPECT_EQ(window->CurrentPage(), 2);
}

// The manual the build wrote: every topic whose heading stands below its page's top is shown
// at its heading, found in the page's text independently of the bookmark.
TEST(BuiltManualViewerTest, EveryHeadingBelowItsPagesTopIsShownInTheView) {
  QtManualViewer viewer;
  ASSERT_TRUE(viewer.Open(KOLVANE_MANUAL_PDF, kViewerTitle));
  viewer.Show();
  HelpViewer* window = viewer.Window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QAbstractItemModel& model = *window->BookmarkModel();
  auto topOf = [&](const std::string& title) {
    return test::FindBookmark(model, title)
        .data(int(QPdfBookmarkModel::Role::Location))
        .toPointF()
        .y();
  };
  const std::vector<test::PdfBookmark> marks = test::Bookmarks(model);
  ASSERT_FALSE(marks.empty());
  // A chapter's heading opens its page: the highest any heading stands.
  double pageTop = topOf(marks.front().title);
  for (const test::PdfBookmark& m : marks)
    pageTop = std::min(pageTop, topOf(m.title));
  int below = 0;
  for (const test::PdfBookmark& m : marks) {
    if (topOf(m.title) < pageTop + 1) continue;
    ++below;
    SCOPED_TRACE(m.title + " on page " + std::to_string(m.page + 1));
    window->GoToPage(0);
    ASSERT_TRUE(viewer.GoToBookmark(m.title));
    const std::optional<QRectF> box = test::HeadingBox(*window->Document(), m.page, m.title);
    ASSERT_TRUE(box.has_value());
    const QRect heading = HeadingInView(*window, m.page, box->top(), box->height());
    const QRect view = window->View()->viewport()->rect();
    EXPECT_TRUE(view.contains(heading))
        << "heading at " << heading.top() << " in a view of " << view.height();
    EXPECT_LT(heading.top(), view.height() / 4);
  }
  // Most topics share a page with the one before them.
  EXPECT_GT(below, 50);
}

// The main window's help commands with the manual beside the program.
class HelpCommandsTest : public MainWindowTest {
 protected:
  std::filesystem::path ProgramDir() const override {
    return std::filesystem::path(dir.path().toStdString()) / "bin";
  }
  std::filesystem::path Manual() const { return ProgramDir() / "Manual.pdf"; }

  void F1In(Var v) {
    FocusMain();
    NumericField* field = window->FieldWidget(v);
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_F1);
  }
  void WhatsThisIn(QWidget* w) {
    FocusMain();
    window->Pages()->setCurrentIndex(0);
    for (int i = 0; i < window->Pages()->count(); ++i)
      if (window->Pages()->widget(i)->isAncestorOf(w)) window->Pages()->setCurrentIndex(i);
    w->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(w->hasFocus());
    ToolButton("这是什么？")->trigger();
  }
  void Menu() { Item(MainWindowTest::Menu("&H 帮助"), "&D 帮助文档")->trigger(); }
  // The viewer takes the focus when it comes up; the user goes back to the main window.
  void FocusMain() {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // Top-level windows titled as the manual's, shown or not.
  static int ManualWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowTitle() == kViewerTitle) ++n;
    return n;
  }
};

TEST_F(HelpCommandsTest, CommandsOpenTheViewerAtTheirTopic) {
  struct Case {
    const char* name;
    std::function<void()> run;
    std::string topic;
    int page;
  };
  const Case cases[] = {
      {"F1 in DenvD", [this] { F1In(Var::Denv); }, "气相密度 ", 1},
      {"F1 in DenlD, on the same page", [this] { F1In(Var::Denl); }, "液相密度 ", 1},
      {"menu item after F1 elsewhere",
       [this] {
         F1In(Var::D);
         Menu();
       },
       kFirstChapterTopic, 0},
      {"what's-this in DenvD", [this] { WhatsThisIn(window->FieldWidget(Var::Denv)); }, "气相密度 ",
       1},
      {"F1 in DD after the menu item",
       [this] {
         Menu();
         F1In(Var::D);
       },
       "塔径 ", 2},
  };
  MakeFixtureManual(Manual(), ManualBookmarks());
  const QPdfDocument* read = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The user left the viewer on its search page.
    if (HelpViewer* viewer = window->ManualWindow()) viewer->SidePanel()->setCurrentIndex(1);
    c.run();
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(window->Help().HelpTopic(), c.topic);
    HelpViewer* viewer = window->ManualWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), kViewerTitle);
    EXPECT_EQ(viewer->CurrentPage(), c.page);
    EXPECT_EQ(MarkedBookmark(*viewer).toStdString(), c.topic);
    EXPECT_EQ(viewer->SidePanel()->currentWidget(), viewer->Bookmarks());
    // The unchanged manual is read once.
    if (!read) read = viewer->Document();
    EXPECT_EQ(viewer->Document(), read);
  }
  EXPECT_EQ(ManualWindows(), 1);
}

TEST_F(HelpCommandsTest, WhatsThisOutsideANumericFieldOpensNothing) {
  MakeFixtureManual(Manual(), ManualBookmarks());
  auto* name = window->Form().Find<TEdit>("OBJNameD");
  auto* trayType = window->Form().Find<TComboBox>("CBTT");
  ASSERT_NE(name, nullptr);
  ASSERT_NE(trayType, nullptr);
  for (QWidget* w : {window->WidgetFor(*name), window->WidgetFor(*trayType)}) {
    ASSERT_NE(w, nullptr);
    WhatsThisIn(w);
    EXPECT_EQ(window->ManualWindow(), nullptr) << w->objectName().toStdString();
  }
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(window->Help().HelpTopic(), "");
  EXPECT_EQ(ManualWindows(), 0);
}

TEST_F(HelpCommandsTest, UnknownTopicSaysNotFoundAndTheViewerStaysOpen) {
  MakeFixtureManual(Manual(), {{kFirstChapterTopic, 1}, {"塔径 ", 2}});
  F1In(Var::Denv);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Not Found");
  ASSERT_NE(window->ManualWindow(), nullptr);
  EXPECT_TRUE(window->ManualWindow()->isVisible());
  EXPECT_EQ(window->Help().HelpTopic(), "气相密度 ");
}

TEST_F(HelpCommandsTest, NoReadableManualGivesAnErrorNamingThePathAndNoWindow) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"missing", std::nullopt}, {"not a PDF", "%PDF-1.4 cut short"}};
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    std::filesystem::remove(Manual());
    if (bytes) test::WriteBytes(Manual(), *bytes);
    host.boxes.clear();
    F1In(Var::Denv);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].icon, MsgIcon::Error);
    EXPECT_TRUE(test::Contains(host.boxes[0].text, Manual().string())) << host.boxes[0].text;
    EXPECT_EQ(window->ManualWindow(), nullptr);
    EXPECT_EQ(ManualWindows(), 0);
    EXPECT_EQ(window->Help().HelpTopic(), "");
  }
}

TEST_F(HelpCommandsTest, TheViewerWindowIsReusedAndTheManualReadAgain) {
  MakeFixtureManual(Manual(), ManualBookmarks());
  Menu();
  HelpViewer* first = window->ManualWindow();
  ASSERT_NE(first, nullptr);
  const QPdfDocument* firstDocument = first->Document();
  // The manual is rebuilt meanwhile with the topic on another page, and the window closed.
  MakeFixtureManual(Manual(),
                    {{kFirstChapterTopic, 1}, {"塔径 ", 2}, {"气相密度 ", 3}, {"附录 ", 5}});
  first->close();
  ASSERT_FALSE(first->isVisible());
  F1In(Var::Denv);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(window->ManualWindow(), first);
  EXPECT_NE(first->Document(), firstDocument);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->CurrentPage(), 2);
  EXPECT_EQ(ManualWindows(), 1);
}

}  // namespace
}  // namespace kolvane::ui
