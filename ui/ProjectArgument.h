#pragma once

#include <string>
#include <vector>

namespace kolvane::ui {

// The project named by the first command-line argument (program name excluded), or "" when
// that argument is no ".try" file. "-x.try" and "/x.try" name x.try; an existing "/path.try"
// keeps its slash.
std::string ProjectArgument(const std::vector<std::string>& args);

}  // namespace kolvane::ui
