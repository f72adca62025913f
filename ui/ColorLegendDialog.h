#pragma once
// The legend of the field colours, from the Help menu: what each background and mark of a
// numeric field says about where its value came from.
#include <QDialog>

namespace kolvane::ui {

class ColorLegendDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ColorLegendDialog(QWidget* parent = nullptr);
  // The rows' texts in order, for the window's tests and the manual.
  QStringList Entries() const;
};

// Shows the window's one legend, non-modal, beside the form it explains.
ColorLegendDialog* ShowColorLegend(QWidget* window);

}  // namespace kolvane::ui
