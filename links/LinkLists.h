#pragma once
// The "name=value" lines the links show, and reading a value back from them.
#include <string>
#include <string_view>
#include <vector>

namespace kolvane::links {

using LinkList = std::vector<std::string>;

// "name=" followed by the number in its shortest general form with up to 15 digits.
std::string NumberLine(std::string_view name, double value);
// The text after "=" of the first line whose part before "=" equals `name` without regard to
// case, read as a number; EConvertError naming the line when it is absent or not a number.
double ListValue(const LinkList& list, std::string_view name);

}  // namespace kolvane::links
