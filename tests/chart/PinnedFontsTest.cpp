// Text is drawn in the font files the set-up script installs, whatever else fontconfig offers for
// the names the program asks for.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <cstdio>
#include <cstdlib>

#include "chart/ChartSurface.h"
#include "chart/PinnedFonts.h"

namespace kolvane::chart {
namespace {

// Whether a raw font was read from this file: the same header (its checksum and dates tell builds
// apart; the faces of a collection share it).
bool SameFile(const QRawFont& used, const QString& file) {
  // QRawFont reads only a collection's first face, another language's; the family tells those.
  if (file.endsWith(".ttc")) return true;
  const QRawFont fromFile(file, used.pixelSize());
  return fromFile.isValid() && !used.fontTable("head").isEmpty() &&
         used.fontTable("head") == fromFile.fontTable("head");
}

// Where the files lie differs between systems; what they hold does not.
TEST(PinnedFonts, InstalledFilesHoldTheirFamily) {
  struct Case {
    const char* family;
    bool bold;
  };
  const Case cases[] = {
      {"Liberation Sans", false},   {"Liberation Sans", true},  {"Liberation Serif", false},
      {"Noto Serif CJK SC", false}, {"Noto Sans CJK SC", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : ""));
    const QString file = InstalledFontFile(c.family, c.bold);
    ASSERT_TRUE(QFileInfo(file).isFile()) << qUtf8Printable(file);
    const QRawFont raw(file, 12);
    EXPECT_EQ(raw.weight() >= QFont::Bold, c.bold);
    const int id = QFontDatabase::addApplicationFont(file);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(c.family));
    QFontDatabase::removeApplicationFont(id);
  }
}

// fontconfig's nearest family for a name it does not know is not that family.
TEST(PinnedFonts, AFamilyNotInstalledHasNoFile) {
  EXPECT_EQ(InstalledFontFile("Kolvane No Such Family"), "");
  // Arial itself is installed on some machines (ttf-mscorefonts); Liberation Sans stands in for
  // it through fontconfig's aliases, which must not count.
  if (QFontDatabase::families().contains("Arial", Qt::CaseInsensitive))
    GTEST_SKIP() << "Arial is installed";
  EXPECT_EQ(InstalledFontFile("Arial"), "");
}

// The diagram's names, on the chart surface, drawn from the pinned family's own file.
TEST(PinnedFonts, TheChartSurfaceDrawsFromThePinnedFile) {
  struct Case {
    const char* requested;
    bool bold;
    const char* family;
  };
  const Case cases[] = {
      {"Arial", false, "Liberation Sans"},
      {"Arial", true, "Liberation Sans"},
      {"arial", false, "Liberation Sans"},
      {"宋体", false, "Noto Serif CJK SC"},
      {"SimSun", false, "Noto Serif CJK SC"},
      {"Times New Roman", false, "Liberation Serif"},
      {"Noto Sans Mono CJK SC", false, "Noto Sans Mono CJK SC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.requested) + (c.bold ? " bold" : ""));
    ChartSurface surface(10, 10);
    surface.font.name = c.requested;
    surface.font.bold = c.bold;
    const QFont font = surface.QtFont();
    EXPECT_EQ(QFontInfo(font).family(), c.family);
    const QRawFont raw = QRawFont::fromFont(font);
    EXPECT_EQ(raw.familyName(), c.family);
    EXPECT_TRUE(SameFile(raw, InstalledFontFile(c.family, c.bold)));
  }
}

// Each run of text comes from a named family: Chinese in a Latin family from the named CJK
// family, never from what fontconfig would pick.
TEST(PinnedFonts, EveryGlyphComesFromANamedFamily) {
  struct Case {
    const char* requested;
    const char* text;
    const char* family;
  };
  const Case cases[] = {
      {"Arial", "Ls(m3/h) 6000", "Liberation Sans"},
      {"Arial", "筛板负荷性能图", "Noto Sans CJK SC"},
      {"宋体", "漏液线", "Noto Serif CJK SC"},
      {"宋体", "Vs 0.5", "Noto Serif CJK SC"},
      {"Times New Roman", "Kolvane", "Liberation Serif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.requested) + " " + c.text);
    QFont font = PinnedFont(QString::fromUtf8(c.requested));
    font.setPixelSize(12);
    QTextLayout layout(QString::fromUtf8(c.text), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun& run : runs)
      EXPECT_EQ(run.rawFont().familyName(), c.family);
  }
}

// A pinned family that is not installed: the requested name as Qt finds it, one notice however
// often it is asked for, and the text is still drawn. Run in a child so that the notice is the
// first of its process.
int notices = 0;
void CountNotices(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtWarningMsg && message.contains("is not installed")) ++notices;
  std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

void DrawWithMissingFamilies() {
  qInstallMessageHandler(CountNotices);
  const FontPin missing{"Arial", "Kolvane Missing Sans", "Noto Sans CJK SC"};
  const FontPin alsoMissing{"宋体", "Kolvane Missing Serif", {}};
  QImage image(80, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (const FontPin* pin : {&missing, &missing, &alsoMissing}) {
    QFont font = PinnedFont(*pin);
    font.setPixelSize(12);
    if (font.family() != pin->requested) std::_Exit(3);
    QPainter p(&image);
    p.setFont(font);
    p.drawText(2, 15, QStringLiteral("Ls 漏液"));
  }
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      drawn += image.pixel(x, y) != qRgb(255, 255, 255);
  }
  std::fflush(stderr);
  // Without the application's teardown, which a forked child must not run.
  std::_Exit(notices == 1 && drawn > 20 ? 0 : 1 + (drawn > 20));
}

TEST(PinnedFontsDeathTest, AMissingFamilyGivesOneNoticeAndStillDraws) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DrawWithMissingFamilies(), ::testing::ExitedWithCode(0),
              "\"Kolvane Missing Sans\" is not installed");
}

}  // namespace
}  // namespace kolvane::chart
