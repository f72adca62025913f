// The report as an A4 PDF with its pictures, read back with QtPdf.
#include <gtest/gtest.h>

#include <QPdfDocument>
#include <QTextDocument>
#include <filesystem>
#include <string>

#include "core/FileIO.h"
#include "report/ReportDocument.h"
#include "tests/support/PdfPictures.h"
#include "tests/support/PdfReading.h"
#include "tests/support/TestFiles.h"

namespace kolvane::report {
namespace {

using test::ScratchDir;

// Pictures of one colour each, so that the rendered page shows where and how large they land.
const QColor kDiagramColour(200, 0, 200);
const QColor kPlanColour(0, 170, 170);

QImage Filled(QSize size, const QColor& colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

const Report kReport = {
    {"", 20, false, true},
    {"          筛板塔流体力学计算报告", 28, true, true},
    {"       工艺数据:", 22, true, true},
    {FormatFieldLine("气相密度", "2.85", "kg/m3", 4), kDefaultHalfPoints, false, true},
    {FormatFieldLine("塔径", "1.6", "m", 0), kDefaultHalfPoints, false, true},
};

// Points of an A4 page, either way round.
constexpr double kA4Short = 595.3, kA4Long = 841.9;

class ReportPdfTest : public ::testing::Test {
 protected:
  // Writes through the file function and loads the result.
  void Load(const std::filesystem::path& file) {
    ASSERT_EQ(pdf.load(QString::fromStdString(file.string())), QPdfDocument::Error::None);
    ASSERT_GE(pdf.pageCount(), 1);
  }
  QString AllText() {
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
      text += test::PageText(pdf, page);
    return text;
  }

  ScratchDir dir;
  QPdfDocument pdf;
};

TEST_F(ReportPdfTest, ReportPagesAreA4WithTheTextAndBothPicturesAtTheirSize) {
  const auto document = ReportDocument(kReport);
  const QSize diagramSize(419, 260), planSize(185, 185);
  WriteReportPdf(*document, Filled(diagramSize, kDiagramColour), Filled(planSize, kPlanColour),
                 dir / "r.pdf");
  Load(dir / "r.pdf");
  EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), "计算报表");
  for (int page = 0; page < pdf.pageCount(); ++page) {
    EXPECT_NEAR(pdf.pagePointSize(page).width(), kA4Short, 1) << page;
    EXPECT_NEAR(pdf.pagePointSize(page).height(), kA4Long, 1) << page;
  }
  const QString text = AllText();
  for (const char* expected : {"筛板塔流体力学计算报告", "工艺数据:", "气相密度2.8500kg/m3",
                               "塔径2m", "负荷性能图:", "塔板布置图:"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  }
  EXPECT_EQ(test::ImageObjectSizes(test::ReadBytes(dir / "r.pdf")),
            (std::vector<QSize>{diagramSize, planSize}));
  // The report's fonts travel with it: a reader without them still shows the Chinese text.
  const test::EmbeddedFonts fonts = test::CountEmbeddedFonts(dir / "r.pdf");
  EXPECT_GT(fonts.descriptors, 0);
  EXPECT_EQ(fonts.programs, fonts.descriptors);
  // Rendered at 96 dpi each picture covers its own size in pixels, one under the other.
  QRect diagram, plan;
  for (int page = 0; page < pdf.pageCount(); ++page) {
    const QImage shown = test::RenderPage(pdf, page);
    if (diagram.isEmpty()) diagram = test::ColourBox(shown, kDiagramColour);
    if (plan.isEmpty()) plan = test::ColourBox(shown, kPlanColour);
  }
  EXPECT_NEAR(diagram.width(), diagramSize.width(), 2);
  EXPECT_NEAR(diagram.height(), diagramSize.height(), 2);
  EXPECT_NEAR(plan.width(), planSize.width(), 2);
  EXPECT_NEAR(plan.height(), planSize.height(), 2);
}

TEST_F(ReportPdfTest, AHeadingNeverEndsAPageWithoutItsPicture) {
  // Reports of growing length move the plan's heading down the first page and over its end.
  bool headingLeftFirstPage = false;
  for (int extra = 20; extra <= 50; extra += 3) {
    SCOPED_TRACE(extra);
    Report longer = kReport;
    for (int i = 0; i < extra; ++i)
      longer.push_back(
          {FormatFieldLine("备注", std::to_string(i), "", 0), kDefaultHalfPoints, false, true});
    const QByteArray bytes = ReportPdf(*ReportDocument(longer), Filled({419, 260}, kDiagramColour),
                                       Filled({185, 185}, kPlanColour));
    test::WriteBytes(dir / "long.pdf", bytes.toStdString());
    Load(dir / "long.pdf");
    int headingPage = -1;
    for (int page = 0; page < pdf.pageCount(); ++page)
      if (test::PageText(pdf, page).contains("塔板布置图:")) headingPage = page;
    ASSERT_GE(headingPage, 0);
    headingLeftFirstPage |= headingPage > 0;
    const QRect plan = test::ColourBox(test::RenderPage(pdf, headingPage), kPlanColour);
    EXPECT_NEAR(plan.height(), 185, 2);
  }
  EXPECT_TRUE(headingLeftFirstPage);
}

TEST_F(ReportPdfTest, TheUsersDocumentStaysWithoutThePictures) {
  const auto document = ReportDocument(kReport);
  const QString before = document->toPlainText();
  const QByteArray bytes = ReportPdf(*document, Filled({20, 10}, kDiagramColour), QImage());
  EXPECT_EQ(document->toPlainText(), before);
  EXPECT_TRUE(document->resource(QTextDocument::ImageResource, QUrl("kolvane:diagram")).isNull());
  // A missing picture goes with its heading.
  test::WriteBytes(dir / "one.pdf", bytes.toStdString());
  Load(dir / "one.pdf");
  EXPECT_TRUE(AllText().contains("负荷性能图:"));
  EXPECT_FALSE(AllText().contains("塔板布置图:"));
  EXPECT_EQ(test::ImageObjectSizes(bytes.toStdString()), (std::vector<QSize>{{20, 10}}));
}

TEST_F(ReportPdfTest, DiagramAloneFillsALandscapePageInWholeMultiples) {
  WriteDiagramPdf(Filled({419, 260}, kDiagramColour), dir / "l.pdf");
  Load(dir / "l.pdf");
  ASSERT_EQ(pdf.pageCount(), 1);
  EXPECT_NEAR(pdf.pagePointSize(0).width(), kA4Long, 1);
  EXPECT_NEAR(pdf.pagePointSize(0).height(), kA4Short, 1);
  EXPECT_EQ(test::ImageObjectSizes(test::ReadBytes(dir / "l.pdf")),
            (std::vector<QSize>{{419, 260}}));
  // Twice its pixels is what fits inside the margins of an A4 landscape page.
  const QRect shown = test::ColourBox(test::RenderPage(pdf, 0), kDiagramColour);
  EXPECT_NEAR(shown.width(), 2 * 419, 3);
  EXPECT_NEAR(shown.height(), 2 * 260, 3);
}

TEST_F(ReportPdfTest, AFileThatCannotBeWrittenIsAnErrorAndAnOldOneStaysWhole) {
  const auto document = ReportDocument(kReport);
  // A folder in the way.
  std::filesystem::create_directory(dir / "in-the-way.pdf");
  EXPECT_THROW(WriteReportPdf(*document, QImage(), QImage(), dir / "in-the-way.pdf"), EFileError);
  // A missing folder is made; an existing file is replaced by a whole new one.
  const std::filesystem::path file = dir / "sub" / "r.pdf";
  WriteDiagramPdf(Filled({10, 10}, kPlanColour), file);
  WriteReportPdf(*document, QImage(), QImage(), file);
  Load(file);
  EXPECT_TRUE(AllText().contains("筛板塔流体力学计算报告"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "sub"),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace kolvane::report
