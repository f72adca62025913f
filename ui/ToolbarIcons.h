#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kolvane::ui {

// Our own toolbar glyphs, drawn at 32x32 on a transparent pixmap. The key names the button
// ("new", "open", "save", ...); an unknown key yields a null pixmap.
QPixmap ToolbarPixmap(const QString& key);
QIcon ToolbarIcon(const QString& key);

}  // namespace kolvane::ui
