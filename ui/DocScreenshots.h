#pragma once
// Pictures of the windows for the documentation: "kolvane --screenshot FILE" saves the main
// window, "--screenshot-numbered FILE" the main window with its parts numbered as the manual's
// figure of it explains them, "--screenshot-help FILE" the manual's window as F1 in the vapour
// density field opens it,
// "--screenshot-screen FILE" the whole screen with the window opened as on a desktop, and
// "--screenshot-rating FILE PROFILE" that screen on the page 全塔校核 with the case rated along
// the tray profile's first column.
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kolvane::ui {

class TFormKolvane;

struct ScreenshotRequest {
  QString file;
  bool ofHelp = false;
  bool wholeScreen = false;
  QString ratingProfile;
  bool numbered = false;
};

// A number's mark is a disc of this radius, in pixels.
inline constexpr int kNumberMarkRadius = 13;

// Where a numbered picture puts its marks, in the window's pixels, in the order of their numbers
// (from 1): the menu bar, the toolbar, the page tabs, the groups 工艺数据, 基本结构数据 and
// 简明结果, the tray parameters, the tray plan, the load performance diagram, the message line and
// the status bar. Each stands on its part, where the part shows nothing of its own.
std::vector<QPoint> NumberedPartCentres(TFormKolvane& window);

// The window's picture with the numbers drawn on.
QPixmap NumberedWindow(TFormKolvane& window);

// The request when it comes first on the command line; it is taken out of `args`.
std::optional<ScreenshotRequest> TakeScreenshotRequest(QStringList& args);

// The main window at the size the pictures are taken at.
void ShowForScreenshot(TFormKolvane& window, const ScreenshotRequest& request);

// Takes the picture once everything in it is drawn; false when the file cannot be written.
bool SaveScreenshot(TFormKolvane& window, const ScreenshotRequest& request);

}  // namespace kolvane::ui
