#pragma once
// The families text is drawn in. The program asks for Windows names ("Arial", "宋体", "Times New
// Roman"); each is pinned to a free family the set-up script installs, loaded from its own file,
// so that pictures come out the same on every machine with those packages whatever else
// fontconfig would offer for the name.
#include <QFont>
#include <QString>
#include <span>

namespace kolvane::chart {

struct FontPin {
  QString requested;    // the name the program asks for
  QString family;       // the free family drawn instead
  QString cjkFallback;  // where the family lacks Chinese glyphs; empty when it has them
};

// Every pinned name.
std::span<const FontPin> FontPins();
// The pin of a requested name, or nullptr.
const FontPin* FindFontPin(const QString& requested);

// The file fontconfig holds for exactly this family and weight; empty when the family is not
// installed (fontconfig's nearest other family does not count).
QString InstalledFontFile(const QString& family, bool bold = false);

// The font for a requested name: its pinned family, with the named CJK family for glyphs it
// lacks and no other fallback. Where the pinned family is missing, the requested name as Qt
// finds it, with one warning per process. The first call once the application exists registers
// the pins (see RegisterChartFonts); each pin's font is resolved then, once.
QFont PinnedFont(const QString& requested);
QFont PinnedFont(const FontPin& pin);

// Maps each requested name to its pinned family for fonts that name it directly (QFont("宋体")),
// as the first PinnedFont call does; does nothing before the application exists, and nothing
// after the first time.
void RegisterChartFonts();

}  // namespace kolvane::chart
