#pragma once
// The field list of kolvane-cli: every numeric field with its label, units, start state and
// keyboard position, as a table or as JSON.
#include <nlohmann/json.hpp>
#include <ostream>

#include "core/KolvaneForm.h"

namespace kolvane::cli {

nlohmann::json FieldListJson(const KolvaneForm& form);
void PrintFieldTable(const KolvaneForm& form, std::ostream& out);

}  // namespace kolvane::cli
