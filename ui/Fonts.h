#pragma once
// The program's two fonts. 宋体 comes first; where it is missing, Noto CJK faces stand in.
#include <QFont>
#include <QStringList>

namespace kolvane::ui {

// Windows, dialogs and message boxes: 宋体 of 12 pixels.
QFont ProgramFont();

// The report, 宋体 of 14 pixels. Where 宋体 itself is missing, a CJK font whose Latin letters are
// half as wide as its Chinese ones keeps the columns aligned, as they are in 宋体.
QFont ReportFont();

// The report's families, for runs styled on their own.
QStringList ReportFamilies();

}  // namespace kolvane::ui
