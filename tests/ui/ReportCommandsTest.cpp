#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <filesystem>
#include <optional>
#include <string>

#include "diagrams/LoadDiagramPainter.h"
#include "diagrams/TrayPlan.h"
#include "report/Report.h"
#include "tests/support/CliRunner.h"
#include "tests/support/PdfPictures.h"
#include "tests/support/PdfReading.h"
#include "tests/support/ReportPrinting.h"
#include "tests/support/StrictRtfReader.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/ReportView.h"

namespace kolvane::ui {
namespace {

class ReportCommandsTest : public MainWindowTest {
 protected:
  report::Report Shown() const { return DocumentReport(*window->Report()->document()); }
  report::Report Fresh() const { return report::BuildReport(window->Form(), window->Env().status); }
  void MarkStale() { window->Report()->setPlainText("stale"); }
  QAction* ReportItem(const QString& caption) { return Item(Menu("&R 报表"), caption); }

  // The files a save left in the scratch folder, by name.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString())) {
      const std::string name = e.path().filename().string();
      if (name != "Params.ini" && name != "kolvane.ini") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ReportCommandsTest, MenuAndToolbarShowAFreshReport) {
  RunSieveCase();
  for (QAction* command : {ReportItem("&M 生成报表"), ToolButton("生成报表")}) {
    MarkStale();
    command->trigger();
    EXPECT_EQ(window->Pages()->currentWidget(), window->Report());
    EXPECT_EQ(Shown(), Fresh());
    EXPECT_EQ(window->Report()->textCursor().position(), 0);
  }
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ReportCommandsTest, ReportIsASnapshotRemadeOnEveryVisitToItsPage) {
  RunSieveCase();
  window->Pages()->setCurrentWidget(window->Report());
  const report::Report before = Shown();
  EXPECT_EQ(before, Fresh());
  // A later change of the case leaves the report as it was until the page is shown again.
  Type(Var::HT, "0.6");
  QTest::keyClick(window->FieldWidget(Var::HT), Qt::Key_Return);
  ASSERT_NE(Fresh(), before);
  EXPECT_EQ(Shown(), before);
  window->Pages()->setCurrentIndex(1);
  EXPECT_EQ(Shown(), before);
  window->Pages()->setCurrentWidget(window->Report());
  EXPECT_EQ(Shown(), Fresh());
}

TEST_F(ReportCommandsTest, OpeningAProjectMakesItsReportWithoutSwitchingPages) {
  RunSieveCase();
  const std::string project = TempFile("T1.try");
  host.fileAnswers = {project};
  window->Commands().MFAsClick();
  MarkStale();
  host.fileAnswers = {project};
  window->Commands().MFOpenClick(true);
  EXPECT_EQ(window->Pages()->currentIndex(), 1);
  EXPECT_EQ(Shown(), Fresh());
  EXPECT_NE(window->Report()->toPlainText(), "stale");
}

TEST_F(ReportCommandsTest, SaveWritesTheEditedReportAndThreePicturesBesideIt) {
  struct Case {
    const char* chosen;
    const char* base;
  } cases[] = {{"T1_R.doc", "T1"}, {"case2.doc", "case2"}};
  RunSieveCase();
  window->Commands().SetProjectFileName(TempFile("T1.try"));
  ReportItem("&M 生成报表")->trigger();
  // The user's edit: a remark typed at the end of the report.
  window->Report()->setFocus();
  QTest::keyClick(window->Report(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(window->Report(), " OK");
  const report::Report edited = Shown();
  ASSERT_NE(edited, Fresh());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    host.fileDialogs.clear();
    host.fileAnswers = {TempFile(c.chosen)};
    ToolButton("保存报表")->trigger();
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    const FileDialogRequest& dialog = host.fileDialogs[0];
    EXPECT_EQ(dialog.title, "保存报表文件");
    EXPECT_EQ(dialog.filter, "报表文件(*.doc)|*.doc");
    EXPECT_EQ(dialog.defaultExt, "doc");
    EXPECT_EQ(dialog.fileName, TempFile("T1_R.doc"));
    EXPECT_EQ(dialog.initialDir, dir.path().toStdString());

    const test::RtfDocument doc = test::ReadStrictRtf(test::ReadBytes(TempFile(c.chosen)));
    EXPECT_EQ(doc.fontName, "宋体");
    ASSERT_EQ(doc.lines.size(), edited.size());
    EXPECT_EQ(doc.lines[1].runs, (std::vector<test::RtfRun>{{edited[1].text, 28, true}}));
    EXPECT_TRUE(doc.lines.back().text.ends_with(" OK"));
    for (size_t i = 0; i < edited.size(); ++i)
      EXPECT_EQ(doc.lines[i].text, edited[i].text) << i;

    const std::string base = TempFile(c.base);
    const QImage diagram(QString::fromStdString(base + "_L.bmp"));
    const QImage plan(QString::fromStdString(base + "_S.bmp"));
    const QImage whole(QString::fromStdString(base + "_A.bmp"));
    EXPECT_EQ(diagram.convertToFormat(QImage::Format_RGB32),
              window->LoadDiagramView()->pixmap().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(plan.size(), QSize(185, 185));
    EXPECT_EQ(whole.size(), window->size());
    // A Windows bitmap of 24 bits a pixel.
    const std::string bytes = test::ReadBytes(base + "_A.bmp");
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);
  }
  EXPECT_EQ(FilesInDir(),
            (std::vector<std::string>{"T1_A.bmp", "T1_L.bmp", "T1_R.doc", "T1_S.bmp", "case2.doc",
                                      "case2_A.bmp", "case2_L.bmp", "case2_S.bmp"}));
}

TEST_F(ReportCommandsTest, NewProjectProposesTheBareNameAndCancelWritesNothing) {
  host.fileAnswers = {std::nullopt};
  ReportItem("&S 保存报表 ")->trigger();
  ASSERT_EQ(host.fileDialogs.size(), 1u);
  EXPECT_EQ(host.fileDialogs[0].fileName, "_R.doc");
  EXPECT_TRUE(FilesInDir().empty());
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ReportCommandsTest, AFileThatCannotBeWrittenIsReportedAndEarlierFilesStay) {
  RunSieveCase();
  ReportItem("&M 生成报表")->trigger();
  // The diagram's picture cannot be created: a folder of that name is in the way.
  std::filesystem::create_directory(TempFile("T1_L.bmp"));
  host.fileAnswers = {TempFile("T1_R.doc")};
  ReportItem("&S 保存报表 ")->trigger();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].icon, MsgIcon::Error);
  EXPECT_NE(host.boxes[0].text.find("T1_L.bmp"), std::string::npos) << host.boxes[0].text;
  EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"T1_L.bmp", "T1_R.doc"}));
}

// The printout is laid out as the PDF is: its pages, their text, portrait whatever was printed
// before.
TEST_F(ReportCommandsTest, PrintingGivesThePagesOfThePdf) {
  RunSieveCase();
  host.fileAnswers = {TempFile("exported.pdf")};
  ReportItem("&F 导出PDF")->trigger();
  const auto printer = PdfPrinter("printed.pdf");
  // The diagram's printout may turn the page; the report's is portrait whatever came before.
  Item(Menu("&R 报表"), "&D 打印负荷性能图")->trigger();
  ReportItem("&P 打印报表")->trigger();
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(printer->docName(), "计算报表");

  QPdfDocument printed, exported;
  ASSERT_EQ(printed.load(printer->outputFileName()), QPdfDocument::Error::None);
  ASSERT_EQ(exported.load(QString::fromStdString(TempFile("exported.pdf"))),
            QPdfDocument::Error::None);
  ASSERT_EQ(printed.pageCount(), exported.pageCount());
  for (int page = 0; page < printed.pageCount(); ++page) {
    EXPECT_EQ(test::PageText(printed, page), test::PageText(exported, page)) << page;
    EXPECT_NEAR(printed.pagePointSize(page).width(), exported.pagePointSize(page).width(), 1);
    EXPECT_LT(printed.pagePointSize(page).width(), printed.pagePointSize(page).height());
  }
  EXPECT_TRUE(test::PageText(printed, 0).contains("气相密度2.85kg/m3"));
}

TEST_F(ReportCommandsTest, ReportSaysWhenItsResultsAreOutOfDateAndListsTheChecksOfAPassThatWasNot) {
  RunSieveCase();
  CalcEnv& env = window->Env();
  env.status = {PassOutcome::Stopped, "液泛! 请加大塔径", {}};
  env.onStatusChanged();
  ReportItem("&M 生成报表")->trigger();
  const report::Report stale = Shown();
  ASSERT_GE(stale.size(), 3u);
  EXPECT_TRUE(stale[0].text.find("结果已过期") != std::string::npos) << stale[0].text;
  EXPECT_TRUE(stale[0].bold);
  EXPECT_TRUE(stale[1].text.find("液泛! 请加大塔径") != std::string::npos) << stale[1].text;

  env.status = {PassOutcome::Succeeded, {}, {"降液管停留时间不足 3 s"}};
  env.onStatusChanged();
  ReportItem("&M 生成报表")->trigger();
  const report::Report fresh = Shown();
  EXPECT_EQ(fresh[0], (report::ReportLine{"", 20, false}));
  EXPECT_EQ(report::PlainText(fresh).find("结果已过期"), std::string::npos);
  ASSERT_GE(fresh.size(), 2u);
  EXPECT_EQ(fresh[fresh.size() - 2].text, "       设计校核:");
  EXPECT_EQ(fresh.back().text, "        降液管停留时间不足 3 s");
}

TEST_F(ReportCommandsTest, PrintingWithoutAPrinterOffersAPdfInstead) {
  // On a machine with a printer this would print on it.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  RunSieveCase();
  struct Case {
    const char* caption;
    const char* file;
    const char* proposed;
  } cases[] = {{"&P 打印报表", "r.pdf", "_R.pdf"}, {"&D 打印负荷性能图", "l.pdf", "_L.pdf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
      host.boxes.clear();
      host.fileDialogs.clear();
      host.answers = {answer};
      host.fileAnswers = {TempFile(c.file)};
      ReportItem(c.caption)->trigger();
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_NE(host.boxes[0].text.find("没有可用的打印机"), std::string::npos);
      EXPECT_EQ(host.boxes[0].buttons, MsgButtons::YesNo);
      EXPECT_EQ(host.boxes[0].defaultButton, MsgResult::Yes);
      const bool yes = answer == MsgResult::Yes;
      ASSERT_EQ(host.fileDialogs.size(), yes ? 1u : 0u);
      EXPECT_EQ(std::filesystem::exists(TempFile(c.file)), yes);
      if (yes) {
        EXPECT_EQ(host.fileDialogs[0].fileName, c.proposed);
      }
    }
  }
}

// The window's 导出PDF is kolvane-cli's --report-pdf of the case: the case's printed report with
// its drawings, not the report page's text, which the user may have edited.
TEST_F(ReportCommandsTest, PdfIsTheCommandLinesReportOfTheCase) {
  RunSieveCase();
  host.fileAnswers = {TempFile("T1.try")};
  window->Commands().MFAsClick();
  ReportItem("&M 生成报表")->trigger();
  window->Report()->setFocus();
  QTest::keyClick(window->Report(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(window->Report(), " OK");
  const QString edited = window->Report()->toPlainText();
  const auto cli =
      test::RunCli("calc '" + TempFile("T1.try") + "' --report-pdf '" + TempFile("cli.pdf") + "'");
  ASSERT_EQ(cli.status, 0) << cli.err;
  QPdfDocument fromCli;
  ASSERT_EQ(fromCli.load(QString::fromStdString(TempFile("cli.pdf"))), QPdfDocument::Error::None);
  for (QAction* command : {ReportItem("&F 导出PDF"), ToolButton("导出PDF")}) {
    host.fileDialogs.clear();
    host.fileAnswers = {TempFile("T1_R.pdf")};
    command->trigger();
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    const FileDialogRequest& dialog = host.fileDialogs[0];
    EXPECT_EQ(dialog.filter, "PDF文件(*.pdf)|*.pdf");
    EXPECT_EQ(dialog.defaultExt, "pdf");
    EXPECT_EQ(dialog.fileName, TempFile("T1_R.pdf"));
    EXPECT_EQ(dialog.initialDir, dir.path().toStdString());
    EXPECT_TRUE(dialog.overwritePrompt);

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(QString::fromStdString(TempFile("T1_R.pdf"))), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), fromCli.pageCount());
    for (int page = 0; page < pdf.pageCount(); ++page)
      EXPECT_EQ(test::PageText(pdf, page), test::PageText(fromCli, page)) << page;
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
      text += test::PageText(pdf, page);
    for (const char* expected : {"筛板塔流体力学计算报告", "气相密度2.85kg/m3", "塔板类型筛板",
                                 "负荷性能图", "筛板-负荷性能图", "板面结构图", "签署"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains("OK"));
    EXPECT_TRUE(test::ImageObjectSizes(test::ReadBytes(TempFile("T1_R.pdf"))).empty());
    // The report in the window stays as the user left it.
    EXPECT_EQ(window->Report()->toPlainText(), edited);
  }
}

TEST_F(ReportCommandsTest, PdfNeedsNoReportMadeAndCancelWritesNothing) {
  RunSieveCase();
  host.fileAnswers = {std::nullopt};
  ReportItem("&F 导出PDF")->trigger();
  EXPECT_TRUE(FilesInDir().empty());
  host.fileAnswers = {TempFile("r.pdf")};
  ReportItem("&F 导出PDF")->trigger();
  // The report page is made when it is shown, not for the PDF.
  EXPECT_TRUE(window->Report()->document()->isEmpty());
  QPdfDocument pdf;
  ASSERT_EQ(pdf.load(QString::fromStdString(TempFile("r.pdf"))), QPdfDocument::Error::None);
  EXPECT_TRUE(test::PageText(pdf, 0).contains("筛板塔流体力学计算报告"));
}

TEST_F(ReportCommandsTest, LoadDiagramPdfIsTheDiagramAloneOnALandscapePage) {
  RunSieveCase();
  host.fileAnswers = {TempFile("case_L.pdf")};
  ReportItem("&L 导出负荷性能图PDF")->trigger();
  EXPECT_TRUE(host.boxes.empty());
  ASSERT_EQ(host.fileDialogs.size(), 1u);
  EXPECT_EQ(host.fileDialogs[0].fileName, "_L.pdf");
  QPdfDocument pdf;
  ASSERT_EQ(pdf.load(QString::fromStdString(TempFile("case_L.pdf"))), QPdfDocument::Error::None);
  ASSERT_EQ(pdf.pageCount(), 1);
  EXPECT_GT(pdf.pagePointSize(0).width(), pdf.pagePointSize(0).height());
  // Drawn as lines and text.
  EXPECT_TRUE(test::ImageObjectSizes(test::ReadBytes(TempFile("case_L.pdf"))).empty());
  EXPECT_TRUE(test::PageText(pdf, 0).contains("筛板-负荷性能图"));
  // A drawing of results out of date goes as the window shows it, mark and all; the report goes
  // without it.
  Type(Var::HT, "0.1");  // floods
  QTest::keyClick(window->FieldWidget(Var::HT), Qt::Key_Return);
  ASSERT_TRUE(window->Painter().MarkedOutOfDate());
  host.boxes.clear();
  host.fileAnswers = {TempFile("stale_L.pdf"), TempFile("stale_R.pdf")};
  ReportItem("&L 导出负荷性能图PDF")->trigger();
  EXPECT_EQ(test::ImageObjectSizes(test::ReadBytes(TempFile("stale_L.pdf"))),
            (std::vector<QSize>{{kLoadDiagramWidth, kLoadDiagramHeight}}));
  ReportItem("&F 导出PDF")->trigger();
  QPdfDocument report;
  ASSERT_EQ(report.load(QString::fromStdString(TempFile("stale_R.pdf"))),
            QPdfDocument::Error::None);
  QString text;
  for (int page = 0; page < report.pageCount(); ++page)
    text += test::PageText(report, page);
  EXPECT_TRUE(text.contains("结果已过期"));
  EXPECT_TRUE(text.contains("未附图"));
  EXPECT_FALSE(text.contains("筛板-负荷性能图"));
}

}  // namespace
}  // namespace kolvane::ui
