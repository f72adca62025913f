#pragma once
// The "name=value" lines the links show, and reading a value back from them.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {
class KolvaneForm;
}

namespace kolvane::links {

using LinkList = std::vector<std::string>;

// "name=" followed by the number in its shortest general form with up to 15 digits.
std::string NumberLine(std::string_view name, double value);
// The text after "=" of the first line whose part before "=" equals `name` without regard to
// case, read as a number; EConvertError naming the line when it is absent or not a number.
double ListValue(const LinkList& list, std::string_view name);
// The text after "=" of that line as it stands, or nothing when there is no such line.
std::optional<std::string_view> ListText(const LinkList& list, std::string_view name);

// One field of the main window and the line its SI value comes from.
struct FieldFromLine {
  const char* field;
  const char* line;
};
// Sets every field with SetValueSI, in the given order, from its line. All values are read
// before the first field changes, so a missing or bad line (EConvertError) changes none.
void SetFieldsFromList(const LinkList& list, KolvaneForm& form,
                       std::span<const FieldFromLine> fields);

}  // namespace kolvane::links
