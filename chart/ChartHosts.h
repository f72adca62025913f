#pragma once
// What the chart needs from the window around it: cursor control for the crosshair, a beep and
// the hourglass, and a printer. The window implements them with real widgets and QPrinter.
#include <QColor>
#include <QRect>
#include <QSize>

#include "chart/xycommon.h"

namespace kolvane::chart {

class ChartCursorHost {
 public:
  virtual ~ChartCursorHost() = default;
  virtual void HideCursor() = 0;
  virtual void ShowCursor() = 0;
  // Rectangle in surface pixels, inclusive.
  virtual void ConfineCursor(const QRect& surfaceRect) = 0;
  virtual void ReleaseCursor() = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  virtual void Beep() = 0;
};

class ChartPrinter {
 public:
  virtual ~ChartPrinter() = default;
  virtual void SetOrientation(PageOrientation orientation) = 0;
  // Printable page in device pixels, for the orientation set last.
  virtual QSize PageSize() const = 0;
  virtual void BeginDoc() = 0;
  virtual void FillRect(const QRect& rect, const QColor& colour) = 0;
  virtual void EndDoc() = 0;
  virtual void Abort() = 0;
};

}  // namespace kolvane::chart
