// The page 全塔校核 in the window: the example design rated on the example profile on worker
// threads, the table with its failing cells and governing stages, sorting, a cancelled run
// that keeps the last table whole, the report's section, export, a stage made the main case, and
// a rating the design changed since, marked out of date until the design is back.
#include <QHeaderView>
#include <QLabel>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>

#include "links/SimulatorLinks.h"
#include "rating/ColumnRating.h"
#include "rating/RatingOutput.h"
#include "report/Report.h"
#include "tests/support/PdfPictures.h"
#include "tests/support/PdfReading.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/ColumnRatingPage.h"

namespace kolvane::ui {
namespace {

const std::string kDesign = KOLVANE_EXAMPLES "/depropanizer-sieve.try";
const std::string kProfile = KOLVANE_EXAMPLES "/depropanizer.csv";
// Columns of the table: the stage, the quantities in their order, the status.
constexpr int kFloodColumn = 1 + static_cast<int>(rating::Quantity::PercentFlood);
constexpr int kBackupColumn = 1 + static_cast<int>(rating::Quantity::Backup);
constexpr int kWeepingColumn = 1 + static_cast<int>(rating::Quantity::Weeping);
const int kStatusColumn = 1 + static_cast<int>(rating::Quantities().size());

class ColumnRatingPageTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->Commands().SetProjectFileName(kDesign);
    window->Commands().MFOpenClick(false);
    page = window->RatingPage();
    ASSERT_NE(page, nullptr);
    page->OpenProfile(kProfile);
  }

  // Runs and waits for the run's end; true when it completed.
  bool RunToEnd() {
    QSignalSpy spy(page, &ColumnRatingPage::finished);
    page->Run();
    EXPECT_TRUE(page->Running());
    if (!spy.wait(60000)) return false;
    return spy.at(0).at(0).toBool();
  }

  int RowOf(int stage) const {
    QTableWidget* t = page->Table();
    for (int row = 0; row < t->rowCount(); ++row)
      if (t->item(row, 0)->text() == QString::number(stage)) return row;
    return -1;
  }

  QStringList TableTexts() const {
    QStringList texts;
    QTableWidget* t = page->Table();
    for (int row = 0; row < t->rowCount(); ++row)
      for (int column = 0; column < t->columnCount(); ++column)
        texts << (t->item(row, column) ? t->item(row, column)->text() : QString("<none>"));
    return texts;
  }

  ColumnRatingPage* page = nullptr;
};

TEST_F(ColumnRatingPageTest, RatesTheExampleAndMarksFailingCellsAndGoverningStages) {
  EXPECT_EQ(window->Pages()->tabText(window->Pages()->indexOf(page)), "全塔校核");
  EXPECT_EQ(window->Pages()->tabText(window->Pages()->indexOf(page) - 1), "简易报表");
  EXPECT_EQ(page->Columns()->currentText(), "T-301");
  EXPECT_EQ(page->FirstStage()->value(), 1);
  EXPECT_EQ(page->LastStage()->value(), 30);
  page->SetJobs(2);
  ASSERT_TRUE(RunToEnd());

  QTableWidget* t = page->Table();
  ASSERT_EQ(t->rowCount(), 30);
  EXPECT_EQ(t->item(RowOf(1), kStatusColumn)->text(), "未校核: 冷凝器, 不是塔板");
  EXPECT_EQ(t->item(RowOf(30), kStatusColumn)->text(), "未校核: 再沸器, 不是塔板");
  // Above the feed the trays pass; below it their percent of flood is beyond 85 %.
  const struct {
    int stage;
    bool floodFails;
  } rows[] = {{2, false}, {14, false}, {15, true}, {29, true}};
  for (const auto& r : rows) {
    QTableWidgetItem* flood = t->item(RowOf(r.stage), kFloodColumn);
    EXPECT_EQ(flood->background().color() == kFailingCell, r.floodFails) << r.stage;
  }
  // The governing stages: the last tray for flooding and backup; each governing cell is bold,
  // with its stage's number.
  const rating::Governing& g = page->Result()->section.governing;
  EXPECT_EQ(g.percentFlood, 29);
  EXPECT_EQ(g.backup, 29);
  const struct {
    int column;
    int stage;
  } governing[] = {
      {kFloodColumn, g.percentFlood}, {kBackupColumn, g.backup}, {kWeepingColumn, g.weeping}};
  for (const auto& c : governing) {
    for (int row = 0; row < t->rowCount(); ++row) {
      EXPECT_EQ(t->item(row, c.column)->font().bold(), row == RowOf(c.stage))
          << "column " << c.column << " row " << row;
    }
    EXPECT_TRUE(t->item(RowOf(c.stage), 0)->font().bold());
  }
  EXPECT_FALSE(page->ChartView()->pixmap().isNull());
  EXPECT_EQ(page->ChartImage().size(), QSize(480, 600));
  EXPECT_NE(page->Summary()->text().indexOf("泛点率最高: 第 29 级"), -1);
  EXPECT_NE(page->Summary()->text().indexOf("1632 mm"), -1);

  // Sorting by percent of flood, highest first, puts the governing stage on top.
  t->sortItems(kFloodColumn, Qt::DescendingOrder);
  EXPECT_EQ(t->item(0, 0)->text(), "29");
  t->sortItems(0, Qt::AscendingOrder);
  EXPECT_EQ(t->item(0, 0)->text(), "1");
}

TEST_F(ColumnRatingPageTest, ACancelledRunLeavesTheLastTableWhole) {
  page->SetJobs(2);
  ASSERT_TRUE(RunToEnd());
  const QStringList before = TableTexts();
  ASSERT_EQ(page->Table()->rowCount(), 30);

  // Another range, one worker, cancelled as soon as the first stage is reported.
  page->FirstStage()->setValue(2);
  page->LastStage()->setValue(29);
  page->SetJobs(1);
  QObject::connect(page->Progress(), &QProgressBar::valueChanged, page, [this](int value) {
    if (value > 0) page->Cancel();
  });
  EXPECT_FALSE(RunToEnd());
  EXPECT_FALSE(page->Running());
  EXPECT_EQ(TableTexts(), before);
  EXPECT_EQ(page->Result()->stages.size(), 30u);
  EXPECT_NE(page->Summary()->text().indexOf("取消"), -1);
  EXPECT_TRUE(page->RunButton()->isEnabled());
  EXPECT_FALSE(page->CancelButton()->isEnabled());
}

TEST_F(ColumnRatingPageTest, ReportExportAndAStageMadeTheMainCase) {
  // No section before a rating ran.
  window->MRSimpleClick();
  EXPECT_EQ(window->Report()->toPlainText().indexOf("全塔校核"), -1);
  ASSERT_TRUE(RunToEnd());
  window->MRSimpleClick();
  const QString report = window->Report()->toPlainText();
  EXPECT_NE(report.indexOf("全塔校核"), -1);
  EXPECT_NE(report.indexOf("泛点率最高: 第 29 级"), -1);

  const std::string csv = TempFile("rating.csv");
  const std::string png = TempFile("rating.png");
  host.fileAnswers = {csv, png};
  page->ExportCsv();
  page->SaveChart();
  EXPECT_EQ(test::ReadBytes(csv), rating::RatingCsv(*page->Result()));
  EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(480, 600));
  // Printed as the load performance diagram prints.
  auto printer = PdfPrinter("rating.pdf");
  page->PrintChart();
  EXPECT_GT(std::filesystem::file_size(TempFile("rating.pdf")), 1000u);
  // The printed report goes on with the rating on landscape pages, its chart drawn as paths.
  host.fileAnswers = {TempFile("report.pdf")};
  window->MRPdfClick();
  QPdfDocument pdf;
  ASSERT_EQ(pdf.load(QString::fromStdString(TempFile("report.pdf"))), QPdfDocument::Error::None);
  ASSERT_GE(pdf.pageCount(), 3);
  EXPECT_LT(pdf.pagePointSize(0).width(), pdf.pagePointSize(0).height());
  const int last = pdf.pageCount() - 1;
  EXPECT_GT(pdf.pagePointSize(last).width(), pdf.pagePointSize(last).height());
  QString rated;
  for (int p = 2; p < pdf.pageCount(); ++p)
    rated += test::PageText(pdf, p);
  for (const char* expected :
       {"全塔校核", "未校核:冷凝器,不是塔板", "泛点率最高:第29级", "全塔校核图"})
    EXPECT_TRUE(rated.contains(QString::fromUtf8(expected))) << expected;
  EXPECT_TRUE(test::ImageObjectSizes(test::ReadBytes(TempFile("report.pdf"))).empty());

  // Stage 20: its loads in the main case, at the diameter the rating kept.
  const rating::StageResult& stage = page->Result()->stages[19];
  ASSERT_EQ(stage.stage, 20);
  page->Table()->cellDoubleClicked(RowOf(20), 0);
  KolvaneForm& form = window->Form();
  EXPECT_NEAR(form.Field(Var::Wv).ValueSI(), stage.loads.WvD, 1e-9 * stage.loads.WvD);
  EXPECT_NEAR(form.Field(Var::Wl).ValueSI(), stage.loads.WlD, 1e-9 * stage.loads.WlD);
  EXPECT_DOUBLE_EQ(form.Field(Var::D).ValueSI(), 1.632);
  EXPECT_EQ(window->Env().status.outcome, PassOutcome::Succeeded) << window->Env().status.Why();
  // The percent of flood the specify-diameter command finds is the rating's, but for the
  // diameter's rounding to whole millimetres.
  EXPECT_NEAR(form.Field(Var::kf).ValueSI(), stage.percentFlood, 0.1);
  // The window holds the design rated, at another stage's loads: the rating still holds, stage
  // after stage, the heaviest (a walk of the percent of flood from the design's stopped there
  // on its way) and the lightest included.
  EXPECT_EQ(page->DesignChange(), "");
  for (int other : {29, 2, 15, 20}) {
    page->Table()->cellDoubleClicked(RowOf(other), 0);
    EXPECT_EQ(window->Env().status.outcome, PassOutcome::Succeeded)
        << other << ": " << window->Env().status.Why();
    EXPECT_NEAR(form.Field(Var::D).ValueSI(), 1.632, 1e-4) << other;
    EXPECT_NEAR(form.Field(Var::kf).ValueSI(), page->Result()->stages[other - 1].percentFlood, 0.1)
        << other;
    EXPECT_EQ(page->DesignChange(), "") << other;
  }
}

// What a user does to the design after a rating, and what that makes of the rating: the report,
// the exports and a double-click give no number of another design.
TEST_F(ColumnRatingPageTest, AChangedDesignMakesTheRatingOutOfDateUntilItIsBack) {
  ASSERT_TRUE(RunToEnd());
  KolvaneForm& form = window->Form();
  const QString spacing = QString::fromStdString(form.Field(Var::HT).Text());
  const QString vapour = QString::fromStdString(form.Field(Var::Wv).Text());
  auto enter = [this](Var v, const QString& text) {
    Type(v, text);
    QTest::keyClick(window->FieldWidget(v), Qt::Key_Return);
  };
  struct Step {
    const char* what;
    std::function<void()> edit;
    std::string change;  // "" while the rating holds
  };
  const std::string csv = TempFile("stale.csv");
  const Step steps[] = {
      {"the tray spacing typed far off", [&] { enter(Var::HT, "300"); }, "塔板间距 HT"},
      {"and back", [&] { enter(Var::HT, spacing); }, ""},
      {"a unit shown", [&] { form.Unit(Var::HT).UserSelect(0); }, ""},
      // The design sizes its diameter for its percent of flood: the diameter follows the load.
      {"the vapour load", [&] { enter(Var::Wv, "20000"); }, "塔径 D"},
      {"the vapour load back", [&] { enter(Var::Wv, vapour); }, ""},
      {"another tray type", [&] { ChooseTrayType(1); }, "塔板类型"},
      {"the sieve tray again", [&] { ChooseTrayType(0); }, ""},
      {"a setting",
       [&] {
         TValueList& misc = params->DefaultVL();
         misc.SetValue(static_cast<size_t>(misc.IndexOf("泡沫因子")), "0.5");
         Item(Menu("&U 工具"), "&C 重新计算")->trigger();
       },
       "设置 杂项 泡沫因子"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit();
    const bool outOfDate = !step.change.empty();
    EXPECT_EQ(page->DesignChange().find(step.change) == 0, true) << page->DesignChange();
    EXPECT_EQ(page->DesignChange().empty(), !outOfDate) << page->DesignChange();
    EXPECT_EQ(page->OutOfDateBanner()->isVisibleTo(page), outOfDate);
    window->MRSimpleClick();
    const QString report = window->Report()->toPlainText();
    EXPECT_NE(report.indexOf("全塔校核"), -1);
    EXPECT_EQ(report.indexOf("泛点率最高: 第"), outOfDate ? -1 : report.indexOf("泛点率最高: 第"));
    EXPECT_EQ(report.indexOf("全塔校核的结果未列入报表") != -1, outOfDate);
    if (!outOfDate) continue;
    // Neither exported nor made the main case while out of date; each says why.
    host.boxes.clear();
    host.fileAnswers = {csv};
    page->ExportCsv();
    EXPECT_FALSE(std::filesystem::exists(csv));
    const double before = form.Field(Var::Wv).ValueSI();
    page->Table()->cellDoubleClicked(RowOf(20), 0);
    EXPECT_EQ(form.Field(Var::Wv).ValueSI(), before);
    ASSERT_EQ(host.boxes.size(), 2u);
    for (const auto& box : host.boxes)
      EXPECT_EQ(box.text.rfind("结果已过期", 0), 0u) << box.text;
    host.fileAnswers.clear();
  }
}

TEST_F(ColumnRatingPageTest, ADesignChangedWhileTheStagesRunIsOutOfDateWhenTheyEnd) {
  QSignalSpy spy(page, &ColumnRatingPage::finished);
  page->SetJobs(1);
  page->Run();
  ASSERT_TRUE(page->Running());
  Type(Var::HT, "450");
  QTest::keyClick(window->FieldWidget(Var::HT), Qt::Key_Return);
  ASSERT_TRUE(spy.wait(60000));
  ASSERT_TRUE(spy.at(0).at(0).toBool());
  EXPECT_EQ(page->DesignChange(), "塔板间距 HT");
  EXPECT_TRUE(page->OutOfDateBanner()->isVisibleTo(page));
  // Run again on the case as it is now: the rating holds.
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(page->DesignChange(), "");
  EXPECT_FALSE(page->OutOfDateBanner()->isVisibleTo(page));
}

TEST_F(ColumnRatingPageTest, ACaseOutOfDateIsRatedAsShownAndSaysSo) {
  // A pass that stops leaves the results of the last one on the form, marked out of date.
  Type(Var::HT, "150");
  QTest::keyClick(window->FieldWidget(Var::HT), Qt::Key_Return);
  ASSERT_TRUE(window->Env().status.OutOfDate());
  ASSERT_TRUE(RunToEnd());
  ASSERT_FALSE(page->Result()->design.notices.empty());
  EXPECT_EQ(page->Result()->design.notices[0].rfind("结果已过期", 0), 0u);
  EXPECT_NE(page->Summary()->text().indexOf("结果已过期"), -1);
}

TEST_F(ColumnRatingPageTest, TakesTheProfileOpenInTheLinks) {
  page->OpenProfile(KOLVANE_EXAMPLES "/columns.json");
  ASSERT_EQ(page->Columns()->count(), 2);
  // None open in the links: it says so and the page keeps its profile.
  page->UseLinkedProfile();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "链接中没有打开的塔板剖面");
  EXPECT_EQ(page->Columns()->count(), 2);
  window->Links().session.Open(kProfile);
  page->UseLinkedProfile();
  EXPECT_EQ(page->Columns()->count(), 1);
  EXPECT_EQ(page->Columns()->currentText(), "T-301");
  EXPECT_EQ(page->LastStage()->value(), 30);
}

TEST_F(ColumnRatingPageTest, PrintingTheChartWithoutAPrinterOffersItsPdf) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  ASSERT_TRUE(RunToEnd());
  const std::string pdf = TempFile("rating-chart.pdf");
  host.answers = {MsgResult::Yes};
  host.fileAnswers = {pdf};
  page->PrintChart();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("没有可用的打印机"), std::string::npos);
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
}

// On a laptop's screen the page has the window's width, its table and summary and buttons fit
// without the page scrolling, and the chart is drawn at its shown size, never below a readable
// one; the other pages keep the tray panel and the load diagram beside them.
TEST_F(ColumnRatingPageTest, TheTableAndChartHaveTheWindowOnALaptopScreen) {
  page->SetJobs(2);
  ASSERT_TRUE(RunToEnd());
  window->resize(1366, 700);
  auto* scroll = window->findChild<QScrollArea*>("MainScroll");
  ASSERT_NE(scroll, nullptr);
  for (int index = 0; index < window->Pages()->count(); ++index) {
    QWidget* shown = window->Pages()->widget(index);
    SCOPED_TRACE(window->Pages()->tabText(index).toStdString());
    window->Pages()->setCurrentIndex(index);
    QApplication::processEvents();
    EXPECT_EQ(window->SidePanel()->isVisible(), shown != page);
    if (shown != page) continue;
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_GT(page->width(), 1300);
    const QSize chart = page->ChartView()->size();
    EXPECT_GE(chart.width(), 360);
    EXPECT_GE(chart.height(), 360);
    // Drawn, not shrunk: the picture is the label's size.
    EXPECT_EQ(page->ChartView()->pixmap().size(), chart);
    EXPECT_TRUE(page->Summary()->isVisible());
  }
}

}  // namespace
}  // namespace kolvane::ui
