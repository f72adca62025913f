#pragma once
// Where the main window opens: within the screen's available area, laptops included. Below the
// size its groups need, its pages scroll; the window itself never grows past the screen.
#include <QRect>
#include <QScrollArea>
#include <QSize>

class QPlainTextEdit;

namespace kolvane::ui {

// A scroll area that asks for its whole content, so that the window's size hint is the size that
// shows it without scroll bars (QScrollArea's own hint stops at a few hundred pixels).
class ContentScrollArea : public QScrollArea {
  Q_OBJECT
 public:
  explicit ContentScrollArea(QWidget* parent = nullptr);
  QSize sizeHint() const override;
};

// The height that shows `lines` whole lines of the editor's text, frame and margins included.
int HeightForLines(const QPlainTextEdit& editor, int lines);

// The smallest the window may be made.
inline constexpr QSize kMinimumWindowSize{640, 480};

// Gives the window the whole of `available` less the frame the window system draws around it, as
// maximizing does where the window system does not.
void FitIntoArea(QWidget& window, const QRect& available);

// The same for the available area of the window's screen.
void FitIntoScreen(QWidget& window);

}  // namespace kolvane::ui
