#include "cli/RateColumnCommand.h"

#include <iostream>
#include <optional>

#include "cli/InputFiles.h"
#include "cli/ProfileChoice.h"
#include "core/HttpCapacityFactor.h"
#include "links/TrayProfile.h"
#include "rating/ColumnRating.h"
#include "rating/RatingChart.h"
#include "rating/RatingOutput.h"
#include "settings/UnitParams.h"

namespace kolvane::cli {

namespace {

constexpr const char* kRateColumnHelp =
    "Rates DESIGN (a project .try, or a template .trt started as New does) at each stage of a "
    "column of PROFILE: the stage's vapour and liquid mass flow, densities and surface tension "
    "are written as the links' OK writes them and the passes run as calc runs them. Each stage "
    "is a rating case at the design's diameter (its D0D, else the diameter it holds; one the "
    "design computed from its percent of flood is taken as it stands, said once on stderr): the "
    "percent of flood is a result, and a row is what calc DESIGN --profile PROFILE --stage N "
    "--set D0D=<diameter> gives. A condenser, a reboiler and stages without vapour or liquid are "
    "listed as not "
    "rated. Governing stages: the highest percent of flood, downcomer flooding, weeping rate "
    "(closest to the weeping line) and downcomer backup; of equal values the lower stage number "
    "governs. The result is the same for any --jobs. Exit status of rate-column: 0 every rated "
    "stage done and passing its design checks; 1 an error (a file that is missing, unreadable or "
    "of the wrong kind, a column that is not there, a stage range outside the column's stages); 2 "
    "some stage stopped, did not complete, ended in an error or failed a design check.";

}  // namespace

CLI::App* AddRateColumnCommand(CLI::App& app, RateColumnOptions& o) {
  auto* cmd = app.add_subcommand("rate-column",
                                 "Rate a tray design at every stage of a column's tray profile");
  cmd->footer(kRateColumnHelp);
  cmd->add_option("design", o.design, "Project (.try) or template (.trt) of the tray design")
      ->required();
  cmd->add_option("profile", o.profile, "Tray profile (.csv or .json)")->required();
  cmd->add_option("--column", o.column, "The profile's column (default: its only one)");
  cmd->add_option(
      "--stages", o.stages,
      "Stage range such as 2-29 within the column's stages, or one stage (default: all)");
  cmd->add_option("--format", o.format, "table (default), json or csv")
      ->check(CLI::IsMember({"table", "json", "csv"}));
  cmd->add_option("--plot", o.plot,
                  "Write the chart of percent of flood and downcomer flooding against stage "
                  "(.png, or .bmp)");
  cmd->add_option("--jobs", o.jobs, "Worker threads (default: one per core)")
      ->check(CLI::Range(1, 256));
  AddSettingsOptions(*cmd, o.settings,
                     "Capacity-factor service, a connection per worker; empty for the built-in "
                     "correlation");
  return cmd;
}

int RunRateColumnCommand(const RateColumnOptions& o, const std::filesystem::path& programDir) {
  CheckProjectFile(o.design, DesignRole(o.design));
  CheckInputFile(o.profile, "塔板剖面文件");
  CommandSettings settings(o.settings, programDir);
  const TFormParams& params = settings.params;
  const std::string url = settings.cfactorUrl;

  const links::TrayProfileCase profile = links::ReadTrayProfile(o.profile);
  const links::ProfileColumn& column = ChooseColumn(profile, o.column);
  const rating::StageRange range = ChooseStages(o.stages, column);
  const rating::RatingDesign design = rating::DesignFromFile(o.design, params);
  for (const std::string& notice : design.notices)
    std::cerr << "kolvane-cli: " << notice << '\n';

  rating::RatingOptions options;
  options.jobs = WorkerThreads(o.jobs);
  options.makeCapacityFactor = [url] { return MakeCapacityFactorSource(url); };
  rating::ColumnRating result = rating::RateColumn(design, column, range, params, options);
  result.file = o.profile;

  if (o.format == "json") {
    std::cout << rating::RatingJson(result).dump(2) << '\n';
  } else if (o.format == "csv") {
    std::cout << rating::RatingCsv(result);
  } else {
    rating::PrintRatingTable(result, std::cout);
  }
  std::cout.flush();
  if (!std::cout) throw std::runtime_error("cannot write the rating to the standard output");
  if (!o.plot.empty()) {
    rating::SaveRatingChart(result, o.plot);
  }
  return result.ExitStatus();
}

}  // namespace kolvane::cli
