// The window on a real desktop: it fits a laptop's screen and scrolls rather than squeezing its
// rows, its fields are wide enough for what they show, the standard shortcuts, the fields' hover
// texts and the legend of their colours.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <vector>

#include "tests/ui/MainWindowFixture.h"
#include "ui/ColorLegendDialog.h"
#include "ui/WindowGeometry.h"

namespace kolvane::ui {
namespace {

class DesktopWindowTest : public MainWindowTest {
 protected:
  QScrollArea* Scroll() const { return window->findChild<QScrollArea*>("MainScroll"); }

  // Fits the window into the area as on a screen of that size, and lays it out.
  void FitInto(const QRect& area) {
    FitIntoArea(*window, area);
    QApplication::processEvents();
  }

  // The leaf widgets of the form as they are shown: fields, lists, captions, picker buttons.
  std::vector<QWidget*> ShownFormWidgets() const {
    std::vector<QWidget*> shown;
    for (QWidget* w : Scroll()->widget()->findChildren<QWidget*>()) {
      const bool leaf = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                        qobject_cast<QToolButton*>(w) ||
                        (qobject_cast<QLabel*>(w) && w != window->LoadDiagramView());
      if (leaf && w->isVisibleTo(window.get()) && !qobject_cast<QComboBox*>(w->parentWidget()))
        shown.push_back(w);
    }
    return shown;
  }

  // No two shown widgets of the form cover one another, and the window's bottom rows are in it.
  void ExpectNothingOverlapsAndTheStatusBarShows() {
    std::vector<std::pair<QWidget*, QRect>> placed;
    for (QWidget* w : ShownFormWidgets()) {
      if (!w->isVisible()) continue;  // on a page not shown
      placed.emplace_back(w, QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()));
    }
    ASSERT_GT(placed.size(), 100u);
    for (size_t i = 0; i < placed.size(); ++i) {
      for (size_t j = i + 1; j < placed.size(); ++j) {
        EXPECT_FALSE(placed[i].second.intersects(placed[j].second))
            << placed[i].first->objectName().toStdString() << " over "
            << placed[j].first->objectName().toStdString();
      }
    }
    const QWidget* content = Scroll()->widget();
    EXPECT_GE(content->height(), content->minimumSizeHint().height());
    EXPECT_GE(content->width(), content->minimumSizeHint().width());
    for (QWidget* bottom :
         {static_cast<QWidget*>(window->statusBar()), static_cast<QWidget*>(window->StatusPanel(1)),
          static_cast<QWidget*>(window->MessageLine())}) {
      ASSERT_TRUE(bottom->isVisible());
      const QRect at(bottom->mapTo(window.get(), QPoint(0, 0)), bottom->size());
      EXPECT_TRUE(window->rect().contains(at)) << bottom->metaObject()->className();
    }
  }
};

TEST_F(DesktopWindowTest, OpensWithinTheAvailableAreaOfTheScreen) {
  const QRect areas[] = {
      {0, 0, 1366, 768}, {0, 32, 1366, 736}, {0, 0, 1920, 1080}, {100, 0, 1024, 600}};
  for (const QRect& area : areas) {
    SCOPED_TRACE(QString("%1x%2").arg(area.width()).arg(area.height()).toStdString());
    FitInto(area);
    EXPECT_TRUE(area.contains(window->frameGeometry()));
    EXPECT_LE(window->minimumWidth(), area.width());
    EXPECT_LE(window->minimumHeight(), area.height());
    ExpectNothingOverlapsAndTheStatusBarShows();
  }
  // A screen with room shows the whole form without scroll bars.
  FitInto({0, 0, 1920, 1080});
  EXPECT_FALSE(Scroll()->verticalScrollBar()->isVisible());
  EXPECT_FALSE(Scroll()->horizontalScrollBar()->isVisible());
}

TEST_F(DesktopWindowTest, BelowTheSizeItsGroupsNeedItScrollsInsteadOfSqueezing) {
  window->resize(kMinimumWindowSize);
  QApplication::processEvents();
  EXPECT_EQ(window->size(), kMinimumWindowSize);
  EXPECT_TRUE(Scroll()->verticalScrollBar()->isVisible());
  EXPECT_TRUE(Scroll()->horizontalScrollBar()->isVisible());
  ExpectNothingOverlapsAndTheStatusBarShows();
  // No smaller than that.
  window->resize(200, 150);
  QApplication::processEvents();
  EXPECT_EQ(window->size(), kMinimumWindowSize);
}

TEST_F(DesktopWindowTest, EveryNumericFieldHasRoomForItsWidestShownText) {
  // The program's font, then a larger one: the room follows the font's metrics.
  for (int pixels : {window->font().pixelSize(), 20}) {
    SCOPED_TRACE(pixels);
    QFont font = window->font();
    font.setPixelSize(pixels);
    window->setFont(font);
    FitInto({0, 0, 1920, 1080});
    for (const VariableDef& def : Variables()) {
      NumericField* field = window->FieldWidget(def.var);
      SCOPED_TRACE(field->objectName().toStdString());
      // The text's room as the line edit draws it: its contents less the 2-pixel inner margins.
      QStyleOptionFrame option;
      option.initFrom(field);
      option.rect = field->rect();
      option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(
                                                 QStyle::PM_DefaultFrameWidth, &option, field)
                                           : 0;
      const QRect contents =
          field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
      const int room = contents.width() - 2 * 2;
      for (const char* text : {"2.565021", "0.06337902", "[Must input]"})
        EXPECT_GE(room, field->fontMetrics().horizontalAdvance(text)) << text;
    }
  }
}

TEST_F(DesktopWindowTest, StandardShortcutsRunTheirCommands) {
  const auto printer = PdfPrinter("shortcut.pdf");
  window->Form().SetModified(true);
  struct Case {
    const char* menu;
    const char* item;
    QKeySequence keys;
  } cases[] = {
      {"&F 文件", "&N 新建", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"&F 文件", "&O 打开", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"&F 文件", "&S 保存", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"&F 文件", "&A 另存为", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {"&R 报表", "&P 打印报表", QKeySequence(Qt::CTRL | Qt::Key_P)},
      {"&U 工具", "&C 重新计算", QKeySequence(Qt::Key_F5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* action = Item(Menu(c.menu), c.item);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), c.keys);
    // Pressed in a field, as the user does; the dialogs are answered with Cancel.
    window->Form().SetModified(true);
    QSignalSpy triggered(action, &QAction::triggered);
    window->FieldWidget(Var::Denv)->setFocus();
    QTest::keySequence(window->FieldWidget(Var::Denv), c.keys);
    EXPECT_EQ(triggered.count(), 1);
  }
}

TEST_F(DesktopWindowTest, F5ComputesTheCaseAgainAsItStands) {
  RunSieveCase();
  const std::string before = window->Form().Field(Var::Uf).Text();
  ASSERT_FALSE(before.empty());
  // A spacing set without leaving its field computes nothing yet.
  window->Form().Field(Var::HT).SetText("0.6");
  EXPECT_EQ(window->Form().Field(Var::Uf).Text(), before);
  QTest::keyClick(window->FieldWidget(Var::Denv), Qt::Key_F5);
  EXPECT_NE(window->Form().Field(Var::Uf).Text(), before);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(DesktopWindowTest, TheMessageLineShowsAllFourLinesOfAPass) {
  RunSieveCase();
  QPlainTextEdit* messages = window->MessageLine();
  ASSERT_EQ(messages->document()->blockCount(), 4);
  const QTextCursor last(messages->document()->findBlockByNumber(3));
  EXPECT_LE(messages->cursorRect(last).bottom(), messages->viewport()->height());
  EXPECT_EQ(messages->verticalScrollBar()->value(), 0);
}

TEST_F(DesktopWindowTest, HoverTextsSayWhatAFieldIsAndWhereItsValueCameFrom) {
  auto tip = [this](Var v) { return window->FieldWidget(v)->toolTip().toStdString(); };
  // Before anything is typed.
  EXPECT_NE(tip(Var::Denv).find("气相密度 Denv：操作状态下气相的密度。"), std::string::npos);
  EXPECT_NE(tip(Var::Denv).find("状态：必须输入，尚未输入。"), std::string::npos);
  RunSieveCase();
  struct Case {
    Var var;
    const char* state;
    const char* from;  // empty: the tip names no sources
  } cases[] = {
      {Var::Denv, "状态：输入", ""},
      {Var::Wv, "状态：由关系1求出（红色底色）：Wv = Vs × Denv。",
       "依据：气相体积流量、气相密度。"},
      {Var::D, "状态：由关系6求出", "依据：气相体积流量、空塔气速、降液管面积。"},
      {Var::Uf, "状态：由公式算出",
       "依据：塔板间距、板上液层压降、流动因素、液相表面张力、气相密度、液相密度。"},
      {Var::Wdc, "状态：不可用", ""},
  };
  for (const Case& c : cases) {
    const std::string text = tip(c.var);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find(c.state), std::string::npos);
    EXPECT_EQ(text.find("依据："), *c.from ? text.find(c.from) : std::string::npos);
  }
  // The mass flow given instead of the volume flow: the two swap their states at once.
  Type(Var::Vs, "");
  QTest::keyClick(window->FieldWidget(Var::Vs), Qt::Key_Backspace);
  QTest::keyClick(window->FieldWidget(Var::Vs), Qt::Key_Return);
  ASSERT_EQ(window->Form().Field(Var::Vs).Text(), "");
  EXPECT_NE(tip(Var::Wv).find("状态：空着"), std::string::npos) << tip(Var::Wv);
  Type(Var::Wv, "2.565");
  QTest::keyClick(window->FieldWidget(Var::Wv), Qt::Key_Return);
  EXPECT_NE(tip(Var::Wv).find("状态：输入"), std::string::npos) << tip(Var::Wv);
  EXPECT_NE(tip(Var::Vs).find("状态：由关系1求出"), std::string::npos) << tip(Var::Vs);
  EXPECT_NE(tip(Var::Vs).find("依据：气相密度、气相质量流量。"), std::string::npos);
}

TEST_F(DesktopWindowTest, TheHelpMenuShowsTheLegendOfTheColours) {
  QAction* legend = Item(Menu("&H 帮助"), "&L 字段颜色说明");
  ASSERT_NE(legend, nullptr);
  legend->trigger();
  legend->trigger();
  const auto shown = window->findChildren<ColorLegendDialog*>();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0]->isVisible());
  EXPECT_FALSE(shown[0]->isModal());
}

}  // namespace
}  // namespace kolvane::ui
