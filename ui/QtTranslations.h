#pragma once
// Qt's own texts (file dialogs, Yes and No, the context menus of text fields) in Simplified
// Chinese, whatever the system's language: the rest of the interface is Chinese too.
class QCoreApplication;
class QTranslator;

namespace kolvane::ui {

// Installs Qt's zh_CN translations (Debian: qt6-translations-l10n) on the application; the
// translator belongs to the application. Null, and Qt's English texts stay, when they are not
// installed.
QTranslator* InstallQtTranslations(QCoreApplication& app);

}  // namespace kolvane::ui
