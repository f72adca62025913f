#pragma once
// The manual's outline titles: the generator writes them and the help looks topics up by them,
// so both take them from here.
#include <string>
#include <string_view>

namespace kolvane::help {

// A heading's outline title: the heading plus one blank.
inline std::string BookmarkTitle(std::string_view heading) {
  return std::string(heading) + " ";
}

}  // namespace kolvane::help
