#pragma once
// kolvane-cli rate-column: one tray design rated at every stage of a column's tray profile.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>

#include "cli/CommandSettings.h"

namespace kolvane::cli {

struct RateColumnOptions {
  std::string design;   // a project (.try) or template (.trt)
  std::string profile;  // a tray profile (.csv, .json)
  std::string column;   // empty: the file's only column
  std::string stages;   // "2-29"; empty: every stage
  std::string format = "table";
  std::string plot;  // the chart's picture, or empty
  int jobs = 0;      // 0: one per core
  SettingsOptions settings;
};

CLI::App* AddRateColumnCommand(CLI::App& app, RateColumnOptions& options);
// 0 every rated stage done and passing its checks; 2 some stage stopped, did not complete or
// failed a check. Raises for what keeps the rating from running (the caller exits with 1).
int RunRateColumnCommand(const RateColumnOptions& options, const std::filesystem::path& programDir);

}  // namespace kolvane::cli
