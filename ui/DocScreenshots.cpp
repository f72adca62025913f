#include "ui/DocScreenshots.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <algorithm>

#include "ui/ColumnRatingPage.h"
#include "ui/HelpViewer.h"
#include "ui/MainWindow.h"
#include "ui/WindowGeometry.h"

namespace kolvane::ui {

namespace {

// The view draws a page only once its renderer has delivered it; a grab before that shows a
// blank page. Rendering in this thread makes the pages arrive while events are processed, so
// the picture is complete when a grab asks for no page it did not already have, however fast
// the machine is.
QPixmap GrabRendered(HelpViewer& viewer) {
  auto* renderer = viewer.View()->findChild<QPdfPageRenderer*>();
  if (!renderer) {
    qWarning("the manual's pages may be missing from the picture");
    return viewer.grab();
  }
  renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
  int rendered = 0;
  const QMetaObject::Connection counting =
      QObject::connect(renderer, &QPdfPageRenderer::pageRendered, [&rendered] { ++rendered; });
  QPixmap shot;
  for (int round = 0; round < 10; ++round) {
    const int before = rendered;
    shot = viewer.grab();
    for (int seen = -1; seen != rendered;) {
      seen = rendered;
      QApplication::processEvents();
    }
    if (rendered == before) break;
  }
  QObject::disconnect(counting);
  return shot;
}

// The numbers' mark: light digits on a dark disc, seen on the window's greys and colours alike.
constexpr int kMarkRadius = kNumberMarkRadius;
const QColor kMarkColour(20, 20, 20);

QGroupBox* Group(TFormKolvane& window, const QString& title) {
  for (QGroupBox* box : window.findChildren<QGroupBox*>())
    if (box->title() == title) return box;
  return nullptr;
}

// A point on the widget, in the window's coordinates.
QPoint On(const QWidget* w, TFormKolvane& window, QPoint at) {
  return w ? w->mapTo(&window, at) : QPoint();
}

// Just right of a group box's title, on its frame's top line.
QPoint AfterTitle(QGroupBox* box, TFormKolvane& window) {
  if (!box) return {};
  const int title = box->fontMetrics().horizontalAdvance(box->title());
  return On(box, window, QPoint(title + 12 + 2 * kMarkRadius, box->fontMetrics().height() / 2));
}

}  // namespace

std::vector<QPoint> NumberedPartCentres(TFormKolvane& window) {
  std::vector<QPoint> centres;
  QMenuBar* menus = window.menuBar();
  const QList<QAction*> menuActions = menus->actions();
  const QRect lastMenu =
      menuActions.isEmpty() ? QRect() : menus->actionGeometry(menuActions.last());
  centres.push_back(On(menus, window, {lastMenu.right() + 8 + kMarkRadius, lastMenu.center().y()}));
  QToolBar* tools = window.ToolBar();
  const QList<QAction*> toolActions = tools->actions();
  const QRect lastTool =
      toolActions.isEmpty() ? QRect() : tools->actionGeometry(toolActions.last());
  centres.push_back(
      On(tools, window, {lastTool.right() + 12 + kMarkRadius, lastTool.center().y()}));
  QTabBar* tabs = window.Pages()->tabBar();
  const QRect lastTab = tabs->tabRect(tabs->count() - 1);
  centres.push_back(On(tabs, window, {lastTab.right() + 8 + kMarkRadius, lastTab.center().y()}));
  for (const char* title : {"工艺数据", "基本结构数据", "简明结果", "塔板参数"})
    centres.push_back(AfterTitle(Group(window, QString::fromUtf8(title)), window));
  // The pictures' top left corners are empty: the plan is a circle, the diagram's axes start
  // lower.
  for (QWidget* picture :
       {static_cast<QWidget*>(window.PlanView()), static_cast<QWidget*>(window.LoadDiagramView())})
    centres.push_back(On(picture, window, {kMarkRadius + 6, kMarkRadius + 6}));
  QWidget* messages = window.MessageLine()->viewport();
  centres.push_back(
      On(messages, window, {messages->width() - kMarkRadius - 8, messages->height() / 2}));
  QStatusBar* status = window.statusBar();
  centres.push_back(On(status, window, {kMarkRadius + 12, status->height() / 2}));
  // The menu bar and the status bar are lower than a mark: it stays whole in the picture.
  for (QPoint& centre : centres)
    centre.setY(std::clamp(centre.y(), kMarkRadius + 1, window.height() - kMarkRadius - 2));
  return centres;
}

QPixmap NumberedWindow(TFormKolvane& window) {
  QPixmap shot = window.grab();
  QPainter painter(&shot);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = window.font();
  font.setBold(true);
  font.setPixelSize(kMarkRadius + 4);
  painter.setFont(font);
  int number = 0;
  for (const QPoint& centre : NumberedPartCentres(window)) {
    ++number;
    const QRect disc(centre - QPoint(kMarkRadius, kMarkRadius),
                     QSize(2 * kMarkRadius + 1, 2 * kMarkRadius + 1));
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(kMarkColour);
    painter.drawEllipse(disc);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, QString::number(number));
  }
  return shot;
}

std::optional<ScreenshotRequest> TakeScreenshotRequest(QStringList& args) {
  if (args.size() >= 4 && args[1] == "--screenshot-rating") {
    ScreenshotRequest request{args[2], false, true, args[3]};
    args.remove(1, 3);
    return request;
  }
  if (args.size() < 3 || (args[1] != "--screenshot" && args[1] != "--screenshot-help" &&
                          args[1] != "--screenshot-screen" && args[1] != "--screenshot-numbered"))
    return std::nullopt;
  ScreenshotRequest request{args[2],
                            args[1] == "--screenshot-help",
                            args[1] == "--screenshot-screen",
                            {},
                            args[1] == "--screenshot-numbered"};
  args.remove(1, 2);
  return request;
}

void ShowForScreenshot(TFormKolvane& window, const ScreenshotRequest& request) {
  if (request.wholeScreen) {
    // As the window opens on a desktop whose window system does not maximize it.
    FitIntoScreen(window);
  } else {
    // The size that shows the whole form: the same on every screen with the program's fonts.
    window.resize(window.sizeHint());
  }
  window.show();
}

bool SaveScreenshot(TFormKolvane& window, const ScreenshotRequest& request) {
  QApplication::processEvents();
  QPixmap shot;
  if (request.ofHelp) {
    // F1 in the vapour density field, as a user presses it.
    if (auto* field = window.findChild<QWidget*>("DenvD")) {
      window.activateWindow();
      QApplication::setActiveWindow(&window);
      field->setFocus();
      QApplication::processEvents();
      QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
      QApplication::sendEvent(field, &f1);
    }
    if (HelpViewer* viewer = window.ManualWindow()) {
      viewer->resize(1000, 760);
      QApplication::processEvents();
      shot = GrabRendered(*viewer);
    }
  }
  if (!request.ratingProfile.isEmpty()) {
    ColumnRatingPage& page = *window.RatingPage();
    window.Pages()->setCurrentWidget(&page);
    page.OpenProfile(request.ratingProfile.toStdString());
    page.Run();
    while (page.Running()) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(20);
    }
    // The run's end arrives as an event.
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents();
      QThread::msleep(10);
    }
  }
  if (shot.isNull() && request.wholeScreen && window.screen()) {
    window.raise();
    QApplication::processEvents();
    shot = window.screen()->grabWindow(0);
  }
  if (shot.isNull() && request.numbered) shot = NumberedWindow(window);
  if (shot.isNull()) shot = window.grab();
  const bool saved = shot.save(request.file);
  if (!saved) qCritical("cannot write %s", qUtf8Printable(request.file));
  return saved;
}

}  // namespace kolvane::ui
