#pragma once
// Applies the command line's assignments to a case: units first (as a user picks the unit
// before typing), then the texts, then the choice lists.
#include <string>
#include <vector>

#include "core/KolvaneForm.h"

namespace kolvane::cli {

struct CaseInput {
  std::vector<std::string> units;  // "HTD=mm"
  std::vector<std::string> sets;   // "HTD=450"
  std::string trayType;            // index or item text
  std::string arrangement;
  std::string valveWeight;
};

// Reads a case file into `input`: UTF-8 lines "KEY = VALUE", '#' or ';' starting a comment line.
// KEY is tray, arrangement, valve or a field name; a field's VALUE is its text, and a number may
// be followed by a blank and the unit it is given in ("HTD = 450 mm"). "FIELD.unit = UNIT" only
// chooses the unit a field is shown in. Raises std::invalid_argument naming the file and line.
void ReadCaseFile(const std::string& path, CaseInput& input);

// Raises std::invalid_argument naming the valid choices when a field, unit or item is unknown.
void ApplyUnits(KolvaneForm& form, const std::vector<std::string>& units);
void ApplySets(KolvaneForm& form, const std::vector<std::string>& sets);
// The choice list's index for an index or an item text.
int ChoiceIndex(const TComboBox& list, const std::string& choice);

}  // namespace kolvane::cli
