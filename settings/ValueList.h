#pragma once
// A two-column list of settings: fixed keys, editable values, shown under a caption and a title
// row. The calculation reads the values at every use, so an edit counts from the next calculation.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Component.h"

namespace kolvane {

struct TValueRow {
  std::string key;
  std::string value;
};

class TValueList : public TComponent {
 public:
  TValueList(std::string name, std::string caption, std::string keyTitle, std::string valueTitle,
             std::vector<TValueRow> rows);
  std::string_view ClassName() const override { return "TValueListEditor"; }

  const std::string& Caption() const { return caption_; }
  const std::string& KeyTitle() const { return keyTitle_; }
  const std::string& ValueTitle() const { return valueTitle_; }

  const std::vector<TValueRow>& Rows() const { return rows_; }
  std::size_t RowCount() const { return rows_.size(); }
  // The value `row` was built with, for a cell that must fall back on it.
  const std::string& BuiltInValue(std::size_t row) const { return builtIn_.at(row).value; }

  // Index of the first row whose key equals `key` ignoring ASCII case; -1 when there is none.
  int IndexOf(std::string_view key) const;
  // The value of that row, or an empty text when there is none.
  const std::string& Value(std::string_view key) const;

  // The value of `row` read as a number, blanks around it allowed; nothing when it is no number.
  // A pass asks for the same few settings many times: each value is read once until it changes.
  std::optional<double> Number(std::size_t row) const;

  // A cell holds one line: line breaks become blanks, so a value can never split a file line.
  // Raises std::out_of_range for a row or key the list does not have (keys are fixed).
  void SetValue(std::size_t row, std::string value);
  void SetValue(std::string_view key, std::string value);

 private:
  // Keys compared ignoring ASCII case, looked up without copying the key asked for.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const;
  };
  struct KeyEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };

  std::string caption_;
  std::string keyTitle_;
  std::string valueTitle_;
  std::vector<TValueRow> rows_;
  const std::vector<TValueRow> builtIn_;
  // The first row of each key; the keys never change.
  std::unordered_map<std::string, std::size_t, KeyHash, KeyEqual> rowOfKey_;
  // Each row's value as a number, parsed when it is set, so that reading never writes: the
  // workers of a batch share one set of settings.
  std::vector<std::optional<double>> numbers_;
};

enum class MatchRule {
  AtLeast,  // first key k with x <= k
  Above,    // first key k with x < k
  Equal,    // first key k with x == k
};

enum class Fallback { FirstRow, LastRow, None };

// Interval lookup: the value of the first row (in list order) whose key matches x, else the
// fallback (Fallback::None gives -1e-15). Rows with a blank value are rows the user left out
// and take no part; the first/last row is the first/last one with a value. Keys and values go
// through ParseNumber, so a key that is no number raises EConvertError when the scan reaches it,
// and a broken value of the matched row raises too. The fallback row is converted before the
// scan, so a broken first/last row fails every lookup that relies on it, not only lookups beyond
// the table; so does a list without any value.
double LookupValue(const TValueList& list, MatchRule match, Fallback beyond, double x);

// The value of the row `key` through ParseNumber. An empty or broken value (or a missing row)
// raises EConvertError whose message names the list's caption and the key, so the user knows
// which cell of the settings to mend.
double NumericValue(const TValueList& list, std::string_view key);

}  // namespace kolvane
