#include "settings/ReportSettings.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/Numbers.h"

namespace kolvane {

namespace {

constexpr std::string_view kList = "DefaultVL";

}  // namespace

int SignificantFiguresSetting(const SettingsSource& settings) {
  try {
    const double n = settings.DefaultNumber(kSignificantFiguresKey);
    if (n >= kMinSignificantFigures && n <= kMaxSignificantFigures && n == std::floor(n))
      return static_cast<int>(n);
  } catch (const std::exception&) {
    // Settings of an older program, or a test's own, hold no such row.
  }
  return kDefaultSignificantFigures;
}

std::array<std::string, 3> SignOffNames(const SettingsSource& settings) {
  std::array<std::string, 3> names;
  for (size_t i = 0; i < kSignOffKeys.size(); ++i)
    names[i] = std::string(Trim(settings.DefaultValue(kSignOffKeys[i])));
  return names;
}

bool IsSignOffRow(std::string_view list, std::string_view key) {
  return SameText(list, kList) &&
         std::ranges::any_of(kSignOffKeys, [&](const char* k) { return SameText(k, key); });
}

bool IsReportRow(std::string_view list, std::string_view key) {
  return IsSignOffRow(list, key) ||
         (SameText(list, kList) &&
          (SameText(key, kReportSettingsHeading) || SameText(key, kSignificantFiguresKey)));
}

}  // namespace kolvane
