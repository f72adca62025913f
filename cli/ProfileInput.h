#pragma once
// A tray's loads taken from a column's tray profile, as the simulator links' dialogs take them.
#include <nlohmann/json.hpp>
#include <string>

#include "core/KolvaneForm.h"
#include "links/ProfileLoads.h"

namespace kolvane::cli {

struct ProfileChoice {
  std::string file;    // empty: no profile
  std::string column;  // empty: the file's only column
  std::string stage;   // a stage number, or "auto" (the default)
};

struct ProfileApplied {
  std::string file;
  std::string column;
  bool automatic = true;
  links::StageLoads loads;
};

// Reads the profile, picks the column and the stage(s) and writes WvD, DenvD, WlD, DenlD and SlD
// in SI, as the dialogs' OK does. std::invalid_argument (or the reader's error) before any field
// is changed when the file, the column or the stage cannot be used.
ProfileApplied ApplyProfile(KolvaneForm& form, const ProfileChoice& choice);

nlohmann::json ProfileJson(const ProfileApplied& applied);
// One line for the terminal: where the five values came from.
std::string ProfileSummary(const ProfileApplied& applied);

}  // namespace kolvane::cli
