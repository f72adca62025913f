#pragma once
// The fields the report lists, section by section in the order it lists them, as value-field
// names; the RTF report and the printed report read the same lists.
#include <string_view>

namespace kolvane::report {

inline constexpr std::string_view kProjectFields[] = {"OBJNameD", "OBJProcD", "DeviceNameD",
                                                      "DeviceNoD", "OBJNoteD"};
inline constexpr std::string_view kVapourFields[] = {"DenvD", "VsD", "WvD", "kbD"};
inline constexpr std::string_view kLiquidFields[] = {"DenlD", "SlD", "LsD", "WlD"};
inline constexpr std::string_view kPassesField[] = {"DCND"};
inline constexpr std::string_view kStructureFields[] = {"HTD", "WsD",  "WcD", "kfD", "UfD",
                                                        "UrD", "FlvD", "HrD", "HdfD"};
inline constexpr std::string_view kDiameterField[] = {"DD"};
inline constexpr std::string_view kDowncomerFields[] = {"TaoD", "LMaxD", "FallD"};
inline constexpr std::string_view kLimitFields[] = {"OsUD", "OsDD"};
inline constexpr std::string_view kWeirFields[] = {"kwdD", "HwD",  "HnD",  "HoD", "LwD",
                                                   "WdD",  "WdcD", "Wd1D", "l1D", "kfaD",
                                                   "AaD",  "HowD", "HaD",  "HlD", "LMinD"};
inline constexpr std::string_view kPanelsField[] = {"nbD"};
inline constexpr std::string_view kTrayFields[] = {"DoD", "ktdD", "TTD", "tD",  "nD", "koaD",
                                                   "F1D", "UoD",  "FoD", "HdD", "hpD"};

// Counts: the number of passes, of panels and of holes.
inline constexpr std::string_view kCountFields[] = {"DCND", "nbD", "nD"};

}  // namespace kolvane::report
