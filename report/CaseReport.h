#pragma once
// The printed report of the case: the title block with the project information and the date;
// the process data and the tray's structure with their numbers as an engineer writes them
// (counts whole, everything else to the settings' significant figures, in the unit each field
// shows); the design checks of a pass that succeeded; the pictures; the sign-off block with the
// names the settings keep. It lists what the RTF report lists, in the same order, and says first
// when the results are out of date.
#include <string>
#include <vector>

#include "core/Calculation.h"
#include "core/KolvaneForm.h"
#include "core/SettingsSource.h"
#include "report/PrintedReport.h"

namespace kolvane::report {

// What stands where the pictures would, when there are none.
inline constexpr const char* kNoPictures = "负荷性能图和塔板布置图: 计算未完成, 未附图";

// `pictures` (the load performance diagram and the tray plan) go after the design checks; none
// gives kNoPictures in their place. `date` as it is printed.
PrintedReport CasePrintedReport(const KolvaneForm& form, const PassStatus& status,
                                const SettingsSource& settings,
                                std::vector<PrintedPicture> pictures, const std::string& date);

}  // namespace kolvane::report
