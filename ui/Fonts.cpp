#include "ui/Fonts.h"

#include "chart/PinnedFonts.h"

namespace kolvane::ui {

QFont ProgramFont() {
  // 宋体 is found through its pin; fontconfig alone offers some Latin family for it.
  chart::RegisterChartFonts();
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(12);
  return font;
}

QStringList ReportFamilies() {
  chart::RegisterChartFonts();
  return {QStringLiteral("宋体"), QStringLiteral("Noto Sans Mono CJK SC")};
}

QFont ReportFont() {
  QFont font;
  font.setFamilies(ReportFamilies());
  font.setPixelSize(14);
  return font;
}

}  // namespace kolvane::ui
