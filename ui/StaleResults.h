#pragma once
// Out-of-date results: while the last pass did not complete, the numbers it left on the form are
// no results of the inputs shown. The window says so in its status bar and marks every computed
// field, leaving the model's colours alone (they are the calculation's memory and are saved).
#include <QString>
#include <unordered_map>

#include "core/Calculation.h"
#include "core/EditD.h"

class QLabel;
class QWidget;

namespace kolvane::ui {

// The status bar's notice while the results are out of date, else empty.
QString StaleNotice(const PassStatus& status);

// The hover text of a computed field while the results are out of date, else empty.
QString StaleFieldHint(const TEditD& field, const PassStatus& status);

// The window's widget of each model object.
using WidgetMap = std::unordered_map<const TComponent*, QWidget*>;

// Shows the status: the notice in `panel`, and the form's numeric fields, as `widgets` shows
// them, redrawn.
void ShowPassStatus(const PassStatus& status, QLabel& panel, const KolvaneForm& form,
                    const WidgetMap& widgets);

}  // namespace kolvane::ui
