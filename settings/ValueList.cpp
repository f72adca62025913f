#include "settings/ValueList.h"

#include <algorithm>
#include <stdexcept>

#include "core/Errors.h"
#include "core/Numbers.h"

namespace kolvane {

namespace {

const std::string kEmpty;

// Converts one cell; on failure the parser's message gets the list and row in front of it.
// Only the failure path allocates.
double CellNumber(const TValueList& list, std::string_view key, std::string_view cell) {
  // A hand-edited file may leave blanks around a number; they do not make it another number.
  try {
    return ParseNumber(Trim(cell));
  } catch (const EConvertError& e) {
    throw EConvertError(list.Caption() + " \"" + std::string(key) + "\": " + e.what());
  }
}

}  // namespace

TValueList::TValueList(std::string name, std::string caption, std::string keyTitle,
                       std::string valueTitle, std::vector<TValueRow> rows)
    : TComponent(std::move(name)),
      caption_(std::move(caption)),
      keyTitle_(std::move(keyTitle)),
      valueTitle_(std::move(valueTitle)),
      rows_(rows),
      builtIn_(std::move(rows)),
      numbers_(rows_.size()) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    rowOfKey_.emplace(rows_[i].key, i);  // a repeated key keeps its first row
    numbers_[i] = TryParseNumber(Trim(rows_[i].value));
  }
}

std::size_t TValueList::KeyHash::operator()(std::string_view key) const {
  std::size_t h = 14695981039346656037ULL;  // FNV-1a over the ASCII-lowercased bytes
  for (char c : key) {
    unsigned byte = static_cast<unsigned char>(c);
    byte |= static_cast<unsigned>(byte - 'A' < 26u) << 5;  // 'A'..'Z' to 'a'..'z'
    h = (h ^ byte) * 1099511628211ULL;
  }
  return h;
}

bool TValueList::KeyEqual::operator()(std::string_view a, std::string_view b) const {
  return a == b || SameText(a, b);  // the keys asked for are written as the rows spell them
}

int TValueList::IndexOf(std::string_view key) const {
  auto it = rowOfKey_.find(key);
  return it == rowOfKey_.end() ? -1 : static_cast<int>(it->second);
}

std::optional<double> TValueList::Number(std::size_t row) const {
  return numbers_.at(row);
}

const std::string& TValueList::Value(std::string_view key) const {
  int i = IndexOf(key);
  return i < 0 ? kEmpty : rows_[static_cast<std::size_t>(i)].value;
}

void TValueList::SetValue(std::size_t row, std::string value) {
  if (row >= rows_.size()) {
    throw std::out_of_range(Name() + " has no row " + std::to_string(row));
  }
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  if (rows_[row].value == value) return;
  rows_[row].value = std::move(value);
  numbers_[row] = TryParseNumber(Trim(rows_[row].value));
  NotifyObserver();
}

void TValueList::SetValue(std::string_view key, std::string value) {
  int i = IndexOf(key);
  if (i < 0) throw std::out_of_range(Name() + " has no row \"" + std::string(key) + "\"");
  SetValue(static_cast<std::size_t>(i), std::move(value));
}

double LookupValue(const TValueList& list, MatchRule match, Fallback beyond, double x) {
  const std::vector<TValueRow>& rows = list.Rows();
  // A blank value is a row the settings file left out: it takes no part, not even as fallback.
  auto used = [](const TValueRow& row) { return !IsBlank(row.value); };
  double result = -1e-15;
  if (beyond != Fallback::None) {
    // No row with a value to fall back on reads like an empty cell.
    static const TValueRow kNoRow;
    auto firstUsed = [&](auto begin, auto end) -> const TValueRow& {
      auto it = std::find_if(begin, end, used);
      return it == end ? kNoRow : *it;
    };
    const TValueRow& row = beyond == Fallback::FirstRow ? firstUsed(rows.begin(), rows.end())
                                                        : firstUsed(rows.rbegin(), rows.rend());
    result = CellNumber(list, row.key, row.value);
  }
  for (const TValueRow& row : rows) {
    if (!used(row)) continue;
    double k = CellNumber(list, row.key, row.key);
    bool hit = false;
    switch (match) {
      case MatchRule::AtLeast:
        hit = x <= k;
        break;
      case MatchRule::Above:
        hit = x < k;
        break;
      case MatchRule::Equal:
        hit = x == k;
        break;
    }
    if (hit) return CellNumber(list, row.key, row.value);
  }
  return result;
}

double NumericValue(const TValueList& list, std::string_view key) {
  int row = list.IndexOf(key);
  if (row >= 0) {
    if (std::optional<double> number = list.Number(static_cast<std::size_t>(row))) return *number;
  }
  // Missing or no number: the message says which cell to mend.
  return CellNumber(list, key, list.Value(key));
}

}  // namespace kolvane
