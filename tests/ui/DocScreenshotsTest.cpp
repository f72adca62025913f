// The manual's numbered picture of the main window: each number stands on the part the manual's
// list gives it, and no number hides another.
#include <QGroupBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <cmath>
#include <iterator>
#include <vector>

#include "tests/ui/MainWindowFixture.h"
#include "ui/DocScreenshots.h"

namespace kolvane::ui {
namespace {

class DocScreenshotsTest : public MainWindowTest {
 protected:
  QWidget* Group(const char* title) const {
    for (QGroupBox* box : window->findChildren<QGroupBox*>())
      if (box->title() == QString::fromUtf8(title)) return box;
    return nullptr;
  }
};

TEST_F(DocScreenshotsTest, EachNumberStandsOnItsPartAndNoneCoversAnother) {
  // As the picture is taken: the window at the size that shows the whole form.
  window->resize(window->sizeHint());
  QApplication::processEvents();
  const std::vector<QPoint> centres = NumberedPartCentres(*window);
  const struct {
    int number;
    QWidget* part;
  } parts[] = {
      {1, window->menuBar()},      {2, window->ToolBar()},     {3, window->Pages()},
      {4, Group("工艺数据")},      {5, Group("基本结构数据")}, {6, Group("简明结果")},
      {7, Group("塔板参数")},      {8, window->PlanView()},    {9, window->LoadDiagramView()},
      {10, window->MessageLine()}, {11, window->statusBar()},
  };
  ASSERT_EQ(centres.size(), std::size(parts));
  for (const auto& p : parts) {
    SCOPED_TRACE(p.number);
    ASSERT_NE(p.part, nullptr);
    const QPoint centre = centres[p.number - 1];
    const QRect on(p.part->mapTo(window.get(), QPoint(0, 0)), p.part->size());
    EXPECT_TRUE(on.contains(centre)) << centre.x() << ',' << centre.y();
    // The whole disc is in the picture.
    EXPECT_TRUE(
        window->rect()
            .adjusted(kNumberMarkRadius, kNumberMarkRadius, -kNumberMarkRadius, -kNumberMarkRadius)
            .contains(centre))
        << centre.x() << ',' << centre.y();
  }
  for (std::size_t i = 0; i < centres.size(); ++i)
    for (std::size_t k = i + 1; k < centres.size(); ++k)
      EXPECT_GT(std::hypot(centres[i].x() - centres[k].x(), centres[i].y() - centres[k].y()),
                2.0 * kNumberMarkRadius + 2)
          << "numbers " << i + 1 << " and " << k + 1;
}

}  // namespace
}  // namespace kolvane::ui
