// kolvane: the window program.
#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/xycommon.h"
#include "core/BuildInfo.h"
#include "core/HttpCapacityFactor.h"
#include "settings/UnitParams.h"
#include "ui/DocScreenshots.h"
#include "ui/Fonts.h"
#include "ui/MainWindow.h"
#include "ui/ProjectArgument.h"
#include "ui/QtHost.h"
#include "ui/QtTranslations.h"
#include "ui/WindowGeometry.h"

using namespace kolvane;

int main(int argc, char** argv) {
  // Answered before Qt starts, so it needs no display.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "kolvane " << kVersion << '\n';
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(ui::kAppTitle);
  QApplication::setFont(ui::ProgramFont());
  ui::InstallQtTranslations(app);

  QStringList args = QApplication::arguments();
  const std::optional<ui::ScreenshotRequest> screenshot = ui::TakeScreenshotRequest(args);

  // One instance only: a second one ends without a word. A screenshot run is no instance.
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) runtime = QDir::tempPath();
  QLockFile lock(QDir(runtime).filePath("kolvane.lock"));
  if (!screenshot && !lock.tryLock(0)) return 0;

  ui::QtHost host;
  std::filesystem::path programDir = QCoreApplication::applicationDirPath().toStdString();
  TFormParams params(SettingsFilePath(programDir));
  std::unique_ptr<CapacityFactorSource> cfactor;
  try {
    cfactor = MakeCapacityFactorSource(params.CapacityFactorURL());
  } catch (const std::exception& e) {
    host.MessageBox({e.what(), "", MsgIcon::Error});
    return 1;
  }
  if (dynamic_cast<HttpCapacityFactor*>(cfactor.get())) {
    MessageBoxRequest notice{"你使用的是Web版本，网络必须有效。你要继续吗？",
                             "重要提示:", MsgIcon::Warning, MsgButtons::YesNo, MsgResult::Yes};
    if (host.MessageBox(notice) != MsgResult::Yes) return 0;
  }

  ui::TFormKolvane window(params, *cfactor, host, programDir);
  host.focusRouter = [&window](const TComponent& c) { window.FocusComponent(c); };
  if (screenshot)
    ui::ShowForScreenshot(window, *screenshot);
  else {
    // Where the window system does not maximize, the window still fits the screen.
    ui::FitIntoScreen(window);
    window.showMaximized();
  }
  if (args.size() >= 2) {
    std::vector<std::string> rest;
    for (qsizetype i = 1; i < args.size(); ++i)
      rest.push_back(args[i].toStdString());
    // A non-.try argument still opens, with an empty name, as before.
    window.Commands().SetProjectFileName(ui::ProjectArgument(rest));
    try {
      window.Commands().MFOpenClick(false);
    } catch (const std::exception& e) {
      host.MessageBox({e.what(), "", MsgIcon::Error});
    }
  }
  if (screenshot) {
    const bool saved = ui::SaveScreenshot(window, *screenshot);
    host.focusRouter = nullptr;
    return saved ? 0 : 1;
  }
  int rc = QApplication::exec();
  host.focusRouter = nullptr;
  return rc;
}
