#include "cli/CommandSettings.h"

#include <algorithm>
#include <iostream>
#include <thread>

namespace kolvane::cli {

void AddSettingsOptions(CLI::App& command, SettingsOptions& options, const char* cfactorHelp) {
  command.add_option("--params", options.paramsFile, "Settings file (default: Params.ini)");
  options.cfactorOption = command.add_option("--cfactor-url", options.cfactorUrl, cfactorHelp);
}

CommandSettings::CommandSettings(const SettingsOptions& options,
                                 const std::filesystem::path& programDir)
    : params(options.paramsFile.empty() ? SettingsFilePath(programDir)
                                        : std::filesystem::path(options.paramsFile)) {
  if (!params.LoadError().empty()) std::cerr << "kolvane-cli: " << params.LoadError() << '\n';
  const bool given = options.cfactorOption != nullptr && options.cfactorOption->count() > 0;
  cfactorUrl = given ? options.cfactorUrl : params.CapacityFactorURL();
}

int WorkerThreads(int asked) {
  return asked > 0 ? asked : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace kolvane::cli
