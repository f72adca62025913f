#include "ui/WindowGeometry.h"

#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QWidget>
#include <cmath>

namespace kolvane::ui {

ContentScrollArea::ContentScrollArea(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
}

QSize ContentScrollArea::sizeHint() const {
  if (!widget()) return QScrollArea::sizeHint();
  const int frame = 2 * frameWidth();
  return widget()->sizeHint() + QSize(frame, frame);
}

int HeightForLines(const QPlainTextEdit& editor, int lines) {
  const QMargins margins = editor.contentsMargins();
  const qreal text =
      lines * QFontMetricsF(editor.font()).lineSpacing() + 2 * editor.document()->documentMargin();
  return static_cast<int>(std::ceil(text)) + 2 * editor.frameWidth() + margins.top() +
         margins.bottom();
}

void FitIntoArea(QWidget& window, const QRect& available) {
  // Before the window is first shown its frame is unknown; the window system then keeps the
  // frame of a window that fits on the screen.
  const bool framed = window.isVisible() && window.frameGeometry() != window.geometry();
  const QSize frame =
      framed ? window.frameGeometry().size() - window.geometry().size() : QSize(0, 0);
  const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
  window.setMinimumSize(kMinimumWindowSize.boundedTo(room));
  // The whole area, as a maximized window has it.
  window.resize(room);
  window.move(available.topLeft());
}

void FitIntoScreen(QWidget& window) {
  if (const QScreen* screen = window.screen()) FitIntoArea(window, screen->availableGeometry());
}

}  // namespace kolvane::ui
