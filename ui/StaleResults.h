#pragma once
// Out-of-date results: while the last pass did not complete, the numbers it left on the form are
// no results of the inputs shown. The window says so in its status bar and marks every computed
// field, leaving the model's colours alone (they are the calculation's memory and are saved).
#include <QString>

#include "core/Calculation.h"
#include "core/EditD.h"

class QLabel;
class QWidget;

namespace kolvane::ui {

// The status bar's notice while the results are out of date, else empty.
QString StaleNotice(const PassStatus& status);

// The hover text of a computed field while the results are out of date, else empty.
QString StaleFieldHint(const TEditD& field, const PassStatus& status);

// Shows the status: the notice in `panel`, and every numeric field under `window` redrawn.
void ShowPassStatus(const PassStatus& status, QLabel& panel, const QWidget& window);

}  // namespace kolvane::ui
