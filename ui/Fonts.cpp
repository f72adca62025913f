#include "ui/Fonts.h"

namespace kolvane::ui {

QFont ProgramFont() {
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(12);
  return font;
}

QStringList ReportFamilies() {
  return {QStringLiteral("宋体"), QStringLiteral("Noto Sans Mono CJK SC")};
}

QFont ReportFont() {
  QFont font;
  font.setFamilies(ReportFamilies());
  font.setPixelSize(14);
  return font;
}

}  // namespace kolvane::ui
