// The generator's PDF of the small fixture, read back with QtPdf.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>

#include "core/FileIO.h"
#include "help/generator/Manual.h"
#include "help/generator/ManualSource.h"
#include "help/generator/Typesetter.h"
#include "tests/support/PdfReading.h"
#include "tests/support/PopplerTools.h"
#include "tests/support/TestFiles.h"

namespace kolvane::manual {
namespace {

using test::Normalised;
using test::PageText;
using test::PdfBookmark;
using test::ReadBytes;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The help test data, holding the "manual" and "duplicate" source folders used below.
const std::filesystem::path kFixture = std::filesystem::path(KOLVANE_TEST_DATA) / "help";

class ManualPdfTest : public ::testing::Test {
 protected:
  // Builds the PDF from a source folder and loads it into document; the ASSERT here ends only this
  // helper, not the calling test.
  void Write(const std::filesystem::path& source) {
    WriteManual(source, pdf);
    ASSERT_EQ(document.load(QString::fromStdString(pdf.string())), QPdfDocument::Error::None);
  }
  // Puts a chapter file under dir/src, the folder later passed to Write.
  void WriteSource(const std::string& name, const std::string& text) {
    WriteBytes(dir / "src" / name, text);
  }

  test::ScratchDir dir;
  // Initialised from dir, so dir must stay declared above it.
  std::filesystem::path pdf = dir / "Manual.pdf";
  QPdfDocument document;
};

// Page indexes count from 0: chapter one is on index 2 and chapter two on index 3; level 0 marks a
// chapter, level 1 a topic.
TEST_F(ManualPdfTest, OutlineHoldsChaptersAndTheirTopicsAtTheirPages) {
  Write(kFixture / "manual");
  // Title page, one page of contents, then one page for each chapter.
  ASSERT_EQ(document.pageCount(), 4);
  EXPECT_THAT(test::Bookmarks(document),
              ElementsAre(PdfBookmark{"第一章 试验 ", 0, 2}, PdfBookmark{"气相密度 ", 1, 2},
                          PdfBookmark{"第二章 另一章 ", 0, 3}, PdfBookmark{"液相密度 ", 1, 3}));
  EXPECT_EQ(document.metaData(QPdfDocument::MetaDataField::Title).toString(),
            QString::fromUtf8(kManualTitle));
  // A4 in points: 210 × 297 mm at 72 points per inch.
  const QSizeF a4 = document.pagePointSize(0);
  EXPECT_NEAR(a4.width(), 595.3, 0.5);
  EXPECT_NEAR(a4.height(), 841.9, 0.5);
}

// The contents page is index 1. Extracted text drops the blanks, so each entry reads heading then
// its one-based page number, e.g. index 2 is printed as 3.
TEST_F(ManualPdfTest, ContentsListEveryHeadingWithItsPageNumber) {
  Write(kFixture / "manual");
  const QString contents = PageText(document, 1);
  for (const char* entry : {"第一章试验3", "气相密度3", "第二章另一章4", "液相密度4"})
    EXPECT_TRUE(contents.contains(QString::fromUtf8(entry)))
        << entry << " in " << contents.toStdString();
  EXPECT_FALSE(contents.contains(QString::fromUtf8("小节")));  // a subheading is no entry
}

// The text of each page ends with its one-based number. Body strings are compared after
// Normalised, and the formula's two lines run together.
TEST_F(ManualPdfTest, EveryPageHasItsNumberAndTheBodyItsText) {
  Write(kFixture / "manual");
  for (int page = 0; page < document.pageCount(); ++page)
    EXPECT_TRUE(PageText(document, page).endsWith(QString::number(page + 1))) << page;
  const QString body = PageText(document, 2);
  for (const char* text :
       {"第一段的第一行，第二行接在后面。", "含Denv与粗体的段落。", "第二项接续的一行",
        "符号含义HT塔板间距|竖线", "Uf=C*sqrt((Denl-Denv)/Denv)C=C20*(Sl/0.02)^0.2"}) {
    EXPECT_TRUE(body.contains(Normalised(std::string(text)))) << text;
  }
  const auto fonts = test::CountEmbeddedFonts(pdf);
  EXPECT_GE(fonts.descriptors, 3);  // serif, sans bold, mono
  // Each font descriptor must have an embedded font program.
  EXPECT_EQ(fonts.programs, fonts.descriptors);
}

// Ninety rows overflow a page. Every body page must show the header, and each row's text must
// appear exactly once over all of them, so no row is lost or doubled at a break; "第1行" is no
// substring of "第10行".
TEST_F(ManualPdfTest, ALongTableBreaksBetweenRowsAndRepeatsItsHeader) {
  std::string text = "# 第一章 表\n\n| 序号 | 内容 |\n|---|---|\n";
  for (int row = 1; row <= 90; ++row)
    text += "| " + std::to_string(row) + " | 第" + std::to_string(row) + "行 |\n";
  WriteSource("01-table.md", text);
  Write(dir / "src");
  ASSERT_GE(document.pageCount(), 4);
  QString all;
  for (int page = 2; page < document.pageCount(); ++page) {
    const QString body = PageText(document, page);
    EXPECT_TRUE(body.contains(QString::fromUtf8("序号内容"))) << page;
    all += body;
  }
  for (int row = 1; row <= 90; ++row) {
    const QString cells = QString::fromUtf8("第%1行").arg(row);
    EXPECT_EQ(all.count(cells), 1) << row;
  }
}

// The duplicate fixture fails with a ManualError. The old file must be untouched, and the folder
// must hold nothing but it, so no partial output is left.
TEST_F(ManualPdfTest, AFaultLeavesNoFileBehind) {
  WriteBytes(pdf, "an older manual");
  EXPECT_THROW(WriteManual(kFixture / "duplicate", pdf), ManualError);
  EXPECT_EQ(ReadBytes(pdf), "an older manual");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// The limit lives in its own scope, so it is lifted before the file is read back.
TEST_F(ManualPdfTest, AFailedWriteKeepsTheOldFileAndLeavesNothingElse) {
  WriteBytes(pdf, "an older manual");
  {
    test::FileSizeLimit limit(4096);  // the fixture's PDF is larger, with its fonts
    EXPECT_THROW(WriteManual(kFixture / "manual", pdf), EFileError);
  }
  EXPECT_EQ(ReadBytes(pdf), "an older manual");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(ManualPdfTest, ACharacterNoFontCanDrawIsAnError) {
  WriteSource("01-a.md", "# 第一章\n\n文字\xCD\xB8。\n");
  try {
    WriteManual(dir / "src", pdf);
    FAIL() << "no error";
  } catch (const ManualError& e) {
    EXPECT_THAT(e.what(), HasSubstr("01-a.md:3: "));
  }
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Three runs over the same source: the missing picture fails; with frameMissing set, no image is
// embedded and the page names the file; once box.png exists, one image and its caption appear.
TEST_F(ManualPdfTest, AFigureShowsItsPictureAndAMissingPictureIsAnErrorUnlessFramed) {
  ASSERT_TRUE(test::PopplerInstalled()) << test::kPopplerMissing;
  WriteSource("01-a.md", "# 第一章 图\n\n图 1 是一张图。\n\n![图 1 一张图](figure:box)\n");
  const std::filesystem::path pictures = dir / "pictures";
  std::filesystem::create_directories(pictures);
  FigureOptions figures{pictures};
  EXPECT_THROW(WriteManual(dir / "src", pdf, figures), ManualError);  // box.png is missing
  EXPECT_FALSE(std::filesystem::exists(pdf));

  figures.frameMissing = true;
  ASSERT_NO_THROW(WriteManual(dir / "src", pdf, figures));
  EXPECT_EQ(test::ImageCount(pdf), 0);
  ASSERT_EQ(document.load(QString::fromStdString(pdf.string())), QPdfDocument::Error::None);
  EXPECT_TRUE(PageText(document, 2).contains(Normalised(std::string("box.png"))));
  document.close();

  // A blank 400 × 200 surface written as box.png; cairo_surface_destroy, as the deleter, frees it
  // when box leaves scope.
  const std::shared_ptr<cairo_surface_t> box(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 200), cairo_surface_destroy);
  ASSERT_EQ(cairo_surface_write_to_png(box.get(), (pictures / "box.png").c_str()),
            CAIRO_STATUS_SUCCESS);
  figures.frameMissing = false;
  ASSERT_NO_THROW(WriteManual(dir / "src", pdf, figures));
  EXPECT_EQ(test::ImageCount(pdf), 1);
  ASSERT_EQ(document.load(QString::fromStdString(pdf.string())), QPdfDocument::Error::None);
  EXPECT_TRUE(PageText(document, 2).contains(Normalised(std::string("图1一张图"))));
}

// The error message must quote the missing family's name.
TEST(TypesetterTest, AFamilyFontconfigDoesNotHaveIsAnErrorNamingIt) {
  const Typesetter ts;  // the manual's own families are installed here
  EXPECT_NO_THROW(ts.RequireFamily(kBodyFamily, true));
  try {
    ts.RequireFamily("Kolvane No Such Family", false);
    FAIL() << "no error";
  } catch (const ManualError& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"Kolvane No Such Family\" is not installed"));
  }
}

}  // namespace
}  // namespace kolvane::manual
