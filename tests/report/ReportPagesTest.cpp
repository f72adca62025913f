// The printed report on A4 pages, read back with QtPdf and poppler's tools: the title block,
// page numbers, tables over several pages, pictures drawn as paths at the size they ask.
#include "report/ReportPages.h"

#include <gtest/gtest.h>

#include <QPdfDocument>
#include <filesystem>
#include <string>

#include "chart/ChartSurface.h"
#include "core/FileIO.h"
#include "report/ReportDocument.h"
#include "tests/support/PdfPictures.h"
#include "tests/support/PdfReading.h"
#include "tests/support/PopplerTools.h"
#include "tests/support/TestFiles.h"

namespace kolvane::report {
namespace {

using test::ScratchDir;

// Pictures of one colour each, so that the rendered page shows where and how large they land.
const QColor kDiagramColour(200, 0, 200);
constexpr TColor kDiagramTColor = 0xC800C8;

PrintedPicture Filled(const char* caption, int width, int height, double points, TColor colour) {
  PrintedPicture picture;
  picture.caption = caption;
  picture.width = width;
  picture.height = height;
  picture.widthPoints = points;
  picture.draw = [colour](chart::ChartSurface& s) {
    s.FillRect(QRect(0, 0, s.Width(), s.Height()), colour);
  };
  return picture;
}

PrintedReport SmallReport() {
  PrintedReport r;
  r.title = "筛板塔流体力学计算报告";
  r.project = {{"项目名称", "苯-甲苯精馏塔", ""},
               {"项目阶段", "初步设计", ""},
               {"设备名称", "", ""},
               {"设备位号", "T-101", ""},
               {"备注信息", "", ""}};
  r.date = "2026-01-02";
  PrintedSection section;
  section.blocks = {PrintedHeading{"工艺数据"},
                    PrintedFields{{{"气相密度", "2.85", "kg/m3"}, {"液相密度", "800", "kg/m3"}}},
                    Filled("负荷性能图", 419, 260, 300, kDiagramTColor),
                    PrintedSignOff{{"张工", "", "李工"}, "2026-01-02"}};
  r.sections.push_back(section);
  return r;
}

// Points of an A4 page, either way round.
constexpr double kA4Short = 595.3, kA4Long = 841.9;

class ReportPagesTest : public ::testing::Test {
 protected:
  void Load(const std::filesystem::path& file) {
    ASSERT_EQ(pdf.load(QString::fromStdString(file.string())), QPdfDocument::Error::None);
    ASSERT_GE(pdf.pageCount(), 1);
  }

  ScratchDir dir;
  QPdfDocument pdf;
};

TEST_F(ReportPagesTest, TitleBlockPageNumbersSignOffAndThePictureAsPaths) {
  WriteReportPdf(SmallReport(), dir / "r.pdf");
  Load(dir / "r.pdf");
  ASSERT_EQ(pdf.pageCount(), 1);
  EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), "计算报表");
  EXPECT_NEAR(pdf.pagePointSize(0).width(), kA4Short, 1);
  EXPECT_NEAR(pdf.pagePointSize(0).height(), kA4Long, 1);
  const QString text = test::PageText(pdf, 0);
  for (const char* expected :
       {"筛板塔流体力学计算报告", "项目名称苯-甲苯精馏塔", "项目阶段初步设计", "设备位号T-101",
        "日期2026-01-02", "工艺数据", "气相密度2.85kg/m3", "负荷性能图", "设计张工", "审核李工",
        "第1页共1页"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                            << text.toStdString();
  }
  // The fonts travel with the file, the picture is no image, and it covers the width it asked
  // for: 300 points, 400 pixels at 96 dots an inch.
  const test::EmbeddedFonts fonts = test::CountEmbeddedFonts(dir / "r.pdf");
  EXPECT_GT(fonts.descriptors, 0);
  EXPECT_EQ(fonts.programs, fonts.descriptors);
  EXPECT_TRUE(test::ImageObjectSizes(test::ReadBytes(dir / "r.pdf")).empty());
  const QRect shown = test::ColourBox(test::RenderPage(pdf, 0), kDiagramColour);
  EXPECT_NEAR(shown.width(), 400, 2);
  EXPECT_NEAR(shown.height(), 400.0 * 260 / 419, 2);
}

TEST_F(ReportPagesTest, ALongTableRunsOverLandscapePagesWithItsHeadOnEach) {
  ASSERT_TRUE(test::PopplerInstalled()) << test::kPopplerMissing;
  PrintedReport r = SmallReport();
  PrintedTable table{{"级", "泛点率", "状态"}, {"", "%", ""}, {}, 1};
  for (int stage = 1; stage <= 100; ++stage)
    table.rows.push_back({{std::to_string(stage)}, {"87.5 *", true}, {"完成"}});
  r.sections.push_back({true, {PrintedHeading{"全塔校核"}, table}});
  WriteReportPdf(r, dir / "long.pdf");
  Load(dir / "long.pdf");
  ASSERT_GE(pdf.pageCount(), 4);  // the case's page, then the table's
  int rows = 0;
  for (int page = 1; page < pdf.pageCount(); ++page) {
    SCOPED_TRACE(page);
    EXPECT_NEAR(pdf.pagePointSize(page).width(), kA4Long, 1);
    const std::string text = test::LayoutText(dir / "long.pdf", page + 1);
    EXPECT_NE(text.find("泛点率"), std::string::npos) << text;
    EXPECT_NE(text.find("第" + std::to_string(page + 1) + "页共" + std::to_string(pdf.pageCount()) +
                        "页"),
              std::string::npos);
    for (const std::string& line : test::TextLines(text))
      rows += line.find("87.5 *") != std::string::npos;
  }
  EXPECT_EQ(rows, 100);
}

TEST_F(ReportPagesTest, APictureTallerThanThePageShrinksToIt) {
  PrintedReport r = SmallReport();
  r.sections.push_back({true, {Filled("全塔校核图", 100, 1000, 400, kDiagramTColor)}});
  WriteReportPdf(r, dir / "tall.pdf");
  Load(dir / "tall.pdf");
  ASSERT_EQ(pdf.pageCount(), 2);
  const QRect shown = test::ColourBox(test::RenderPage(pdf, 1), kDiagramColour);
  // Within the landscape page's margins, its shape kept.
  EXPECT_LT(shown.height(), kA4Short * 96 / 72 - 2 * 15 / 25.4 * 96);
  EXPECT_GT(shown.height(), kA4Short * 96 / 72 / 2);
  EXPECT_NEAR(shown.width() * 10, shown.height(), 12);
}

TEST_F(ReportPagesTest, APictureAloneFillsALandscapePage) {
  WritePicturePdf(Filled("", 419, 260, 0, kDiagramTColor), "负荷性能图", dir / "l.pdf");
  Load(dir / "l.pdf");
  ASSERT_EQ(pdf.pageCount(), 1);
  EXPECT_NEAR(pdf.pagePointSize(0).width(), kA4Long, 1);
  EXPECT_TRUE(test::ImageObjectSizes(test::ReadBytes(dir / "l.pdf")).empty());
  const QRect shown = test::ColourBox(test::RenderPage(pdf, 0), kDiagramColour);
  // As wide as the page inside its margins, or as high.
  const double across = (kA4Long - 2 * 15 * 72 / 25.4) * 96 / 72;
  const double down = (kA4Short - 2 * 15 * 72 / 25.4) * 96 / 72;
  EXPECT_NEAR(std::max(shown.width() / across, shown.height() / down), 1, 0.01);
  // The rating chart's export keeps its bitmap, in whole multiples of its pixels.
  WriteDiagramPdf(QImage(QSize(200, 100), QImage::Format_RGB32), dir / "b.pdf");
  EXPECT_EQ(test::ImageObjectSizes(test::ReadBytes(dir / "b.pdf")),
            (std::vector<QSize>{{200, 100}}));
}

TEST_F(ReportPagesTest, AFileThatCannotBeWrittenIsAnErrorAndAnOldOneStaysWhole) {
  // A folder in the way.
  std::filesystem::create_directory(dir / "in-the-way.pdf");
  EXPECT_THROW(WriteReportPdf(SmallReport(), dir / "in-the-way.pdf"), EFileError);
  // A missing folder is made; an existing file is replaced by a whole new one.
  const std::filesystem::path file = dir / "sub" / "r.pdf";
  WritePicturePdf(Filled("", 10, 10, 0, kDiagramTColor), "x", file);
  WriteReportPdf(SmallReport(), file);
  Load(file);
  EXPECT_TRUE(test::PageText(pdf, 0).contains("筛板塔流体力学计算报告"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "sub"),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace kolvane::report
