#pragma once
// What the calculation reads from the settings: the design-rule lookups and the default values.
// The settings subsystem implements it; the calculation depends on nothing more.
#include <string>
#include <string_view>

namespace kolvane {

class SettingsSource {
 public:
  virtual ~SettingsSource() = default;
  // The interval lookup (first key >= x, else the last row) in the list of that name:
  // "DSVL", "DefHT" or "BlockVL".
  virtual double LookupAtLeast(std::string_view list, double x) const = 0;
  // A value of the miscellaneous list as a number; EConvertError when empty or no number.
  virtual double DefaultNumber(std::string_view key) const = 0;
  // A value of the miscellaneous list as it stands ("有" or "无" for the diagram's grids).
  virtual const std::string& DefaultValue(std::string_view key) const = 0;
};

}  // namespace kolvane
