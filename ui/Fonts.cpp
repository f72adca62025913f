#include "ui/Fonts.h"

#include "chart/PinnedFonts.h"
#include "report/ReportDocument.h"

namespace kolvane::ui {

QFont ProgramFont() {
  // 宋体 is found through its pin; fontconfig alone offers some Latin family for it.
  chart::RegisterChartFonts();
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(12);
  return font;
}

QStringList ReportFamilies() {
  return report::ReportFamilies();
}

QFont ReportFont() {
  return report::ReportFont();
}

}  // namespace kolvane::ui
