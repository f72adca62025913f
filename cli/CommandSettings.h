#pragma once
// What the calculating commands share: the settings file, the capacity-factor service and the
// number of worker threads.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>

#include "settings/UnitParams.h"

namespace kolvane::cli {

struct SettingsOptions {
  std::string paramsFile;
  std::string cfactorUrl;
  const CLI::Option* cfactorOption = nullptr;  // tells an empty url given from none
};

// --params and --cfactor-url.
void AddSettingsOptions(CLI::App& command, SettingsOptions& options, const char* cfactorHelp);

// The settings file given, else the program's own; one that cannot be read is said on stderr and
// its defaults stand. The service given on the command line, even an empty one (the built-in
// correlation), else the settings' own.
struct CommandSettings {
  CommandSettings(const SettingsOptions& options, const std::filesystem::path& programDir);
  TFormParams params;
  std::string cfactorUrl;
};

// The worker threads asked for, else one per core.
int WorkerThreads(int asked);

}  // namespace kolvane::cli
