#pragma once
// The printed report's own settings, rows of the miscellaneous list (杂项) under the heading
// 报表: how many significant figures its numbers keep, and the names of its sign-off block. They
// change how a report reads, never a result.
#include <array>
#include <string>
#include <string_view>

#include "core/SettingsSource.h"

namespace kolvane {

inline constexpr const char* kReportSettingsHeading = "报表";
inline constexpr const char* kSignificantFiguresKey = "有效数字";
inline constexpr int kDefaultSignificantFigures = 4;
inline constexpr int kMinSignificantFigures = 2;
inline constexpr int kMaxSignificantFigures = 15;
// Who made the report, who checked it and who approved it, as the block names them.
inline constexpr std::array<const char*, 3> kSignOffKeys = {"设计", "校核", "审核"};

// The setting, or the default when the settings hold no whole number in range.
int SignificantFiguresSetting(const SettingsSource& settings);
// The three names in kSignOffKeys order, blanks around them dropped; empty where none is set.
std::array<std::string, 3> SignOffNames(const SettingsSource& settings);

// A row of the report's settings, its heading included.
bool IsReportRow(std::string_view list, std::string_view key);
// A sign-off name: free text.
bool IsSignOffRow(std::string_view list, std::string_view key);

}  // namespace kolvane
