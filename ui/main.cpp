// kolvane: the window program.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLockFile>
#include <QStandardPaths>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/xycommon.h"
#include "core/HttpCapacityFactor.h"
#include "settings/UnitParams.h"
#include "ui/Fonts.h"
#include "ui/HelpViewer.h"
#include "ui/MainWindow.h"
#include "ui/ProjectArgument.h"
#include "ui/QtHost.h"

namespace {

using namespace kolvane;

// "--screenshot FILE" first on the command line: the picture of the window for the
// documentation; "--screenshot-help FILE" the manual's window at the topic of the first field.
QString ScreenshotFile(QStringList& args, bool& ofHelp) {
  if (args.size() < 3 || (args[1] != "--screenshot" && args[1] != "--screenshot-help")) return {};
  ofHelp = args[1] == "--screenshot-help";
  QString file = args[2];
  args.remove(1, 2);
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ui::kAppTitle);
  QApplication::setFont(ui::ProgramFont());

  QStringList args = QApplication::arguments();
  bool helpScreenshot = false;
  const QString screenshot = ScreenshotFile(args, helpScreenshot);

  // One instance only: a second one ends without a word. A screenshot run is no instance.
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) runtime = QDir::tempPath();
  QLockFile lock(QDir(runtime).filePath("kolvane.lock"));
  if (screenshot.isEmpty() && !lock.tryLock(0)) return 0;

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
  if (screenshot.isEmpty()) {
    window.showMaximized();
  } else {
    // A fixed size keeps the picture the same on every screen.
    window.resize(1100, 780);
    window.show();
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
  if (!screenshot.isEmpty()) {
    QApplication::processEvents();
    QWidget* shown = &window;
    if (helpScreenshot) {
      // F1 in the vapour density field, as a user presses it.
      if (auto* field = window.findChild<QWidget*>("DenvD")) {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QApplication::processEvents();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(field, &f1);
      }
      if (window.ManualWindow()) {
        shown = window.ManualWindow();
        shown->resize(1000, 760);
      }
      // The pages are rendered in the background.
      QElapsedTimer rendering;
      rendering.start();
      while (rendering.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const bool saved = shown->grab().save(screenshot);
    host.focusRouter = nullptr;
    if (!saved) qCritical("cannot write %s", qUtf8Printable(screenshot));
    return saved ? 0 : 1;
  }
  int rc = QApplication::exec();
  host.focusRouter = nullptr;
  return rc;
}
