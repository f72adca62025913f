#pragma once
// Which settings cells must hold a number, and in what range. A cell outside its rule would make
// every calculation fail or compute from nonsense (a tray spacing of -1 m, 1E308 panels), so the
// file's bad cells give way to the built-in values and the dialog does not save them.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/ValueList.h"

namespace kolvane {

struct CellRule {
  const char* list;  // component name of the value list
  // Row key; nullptr for a diameter table, whose rule holds for every row and whose blank cell
  // is a row the user left out of the file, not a fault.
  const char* key;
  double low;
  bool lowIncluded;
  double high;
  bool highIncluded;
  bool integer;
};

// Every rule, in the order they are looked up.
std::span<const CellRule> CellRules();

// The rule of a cell; nullptr for cells that hold no number (headings, the grid switches "有" or
// "无") and for lists nothing checks (VTVL is neither stored nor read by the calculation).
const CellRule* FindCellRule(std::string_view list, std::string_view key);

// True for a row that holds free text (the names of the report's sign-off block): it is read
// from the file although its built-in value is blank, as a heading row's is.
bool HoldsText(std::string_view list, std::string_view key);

// True for a diameter table: its rows are the user's choice, so a blank cell is no fault and the
// file's section, when there, holds every row.
bool RowsAreOptional(std::string_view list);

// What is wrong with the value of `row`, as one line naming the list, row and column; nothing
// when the value is usable.
std::optional<std::string> CellProblem(const TValueList& list, std::size_t row);

}  // namespace kolvane
