#include "cli/ProfileInput.h"

#include <stdexcept>

#include "core/EditD.h"
#include "core/Numbers.h"
#include "links/LinkedLoads.h"
#include "links/TrayProfile.h"

namespace kolvane::cli {

namespace {

const links::ProfileColumn& ChooseColumn(const links::TrayProfileCase& profile,
                                         const ProfileChoice& choice) {
  std::string names;
  for (const links::ProfileColumn& column : profile.columns)
    names += (names.empty() ? "" : ", ") + column.name;
  if (choice.column.empty()) {
    if (profile.columns.size() == 1) return profile.columns.front();
    throw std::invalid_argument("'" + choice.file + "' holds several columns; choose one with " +
                                "--column: " + names);
  }
  if (const links::ProfileColumn* column = profile.FindColumn(choice.column)) return *column;
  throw std::invalid_argument("'" + choice.file + "' has no column '" + choice.column +
                              "'; its columns: " + names);
}

std::optional<int> ChooseStage(const std::string& stage) {
  if (stage.empty() || SameText(stage, "auto")) return std::nullopt;
  const auto number = TryParseInteger(Trim(stage));
  if (!number || *number < 1 || *number > 1000000) {
    throw std::invalid_argument("--stage: '" + stage + "' is neither a stage number nor auto");
  }
  return static_cast<int>(*number);
}

}  // namespace

ProfileApplied ApplyProfile(KolvaneForm& form, const ProfileChoice& choice) {
  const std::optional<int> stage = ChooseStage(choice.stage);
  const links::TrayProfileCase profile = links::ReadTrayProfile(choice.file);
  const links::ProfileColumn& column = ChooseColumn(profile, choice);
  ProfileApplied applied{choice.file, column.name, !stage.has_value(),
                         links::LoadsFromProfile(column, stage)};
  const links::StageLoads& l = applied.loads;
  // The order the dialogs write them in, and as they write them.
  auto field = [&form](const char* name) { return form.Find<TEditD>(name); };
  const std::pair<TEditD*, double> values[] = {{field("WvD"), l.WvD},
                                               {field("DenvD"), l.DenvD},
                                               {field("WlD"), l.WlD},
                                               {field("DenlD"), l.DenlD},
                                               {field("SlD"), l.SlD}};
  links::WriteLinkedLoads(form, values);
  return applied;
}

nlohmann::json ProfileJson(const ProfileApplied& applied) {
  return {{"file", applied.file},
          {"column", applied.column},
          {"stage", applied.automatic ? "auto" : "specified"},
          {"vapourStage", applied.loads.vapourStage},
          {"liquidStage", applied.loads.liquidStage}};
}

std::string ProfileSummary(const ProfileApplied& applied) {
  return "tray profile " + applied.file + ", column " + applied.column + ": vapour from stage " +
         std::to_string(applied.loads.vapourStage) + ", liquid from stage " +
         std::to_string(applied.loads.liquidStage) + (applied.automatic ? " (largest flows)" : "");
}

}  // namespace kolvane::cli
