#include "links/LinkLists.h"

#include "links/LinkedLoads.h"

#include <stdexcept>
#include <vector>

#include "core/EditD.h"
#include "core/Errors.h"
#include "core/KolvaneForm.h"
#include "core/Numbers.h"

namespace kolvane::links {

std::string NumberLine(std::string_view name, double value) {
  std::string line(name);
  line += '=';
  line += FormatStored(value);
  return line;
}

std::optional<std::string_view> ListText(const LinkList& list, std::string_view name) {
  for (const std::string& line : list) {
    const std::string_view text(line);
    const size_t eq = text.find('=');
    // A line without "=" has no name.
    if (eq != std::string_view::npos && SameText(text.substr(0, eq), name)) {
      return text.substr(eq + 1);
    }
  }
  return std::nullopt;
}

double ListValue(const LinkList& list, std::string_view name) {
  const auto text = ListText(list, name);
  if (!text) throw EConvertError("没有 '" + std::string(name) + "' 的数值");
  if (auto x = TryParseNumber(Trim(*text))) return *x;
  if (IsBlank(*text)) throw EConvertError("'" + std::string(name) + "' 没有数值");
  throw EConvertError("'" + std::string(name) + "' 的值 '" + std::string(*text) + "' 不是数值");
}

void SetFieldsFromList(const LinkList& list, KolvaneForm& form,
                       std::span<const FieldFromLine> fields) {
  std::vector<std::pair<TEditD*, double>> values;
  values.reserve(fields.size());
  for (const FieldFromLine& f : fields) {
    TEditD* edit = form.Find<TEditD>(f.field);
    if (!edit) throw std::logic_error(std::string("no field ") + f.field);
    values.emplace_back(edit, ListValue(list, f.line));
  }
  WriteLinkedLoads(form, values);
}

}  // namespace kolvane::links
