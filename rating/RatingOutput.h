#pragma once
// A column rating as the command line prints it and the window shows and exports it: the
// quantities of a stage's row, which cells fail, the section's lines, and the table, CSV and
// JSON texts.
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "rating/ColumnRating.h"

namespace kolvane::rating {

enum class Quantity {
  Vapour,          // vapour mass flow, kg/h
  Liquid,          // liquid mass flow, kg/h
  PercentFlood,    // %
  DowncomerFlood,  // %
  Weeping,         // %
  TrayDropMm,      // mm of liquid
  TrayDropKPa,     // kPa
  Backup,          // mm
  Residence,       // s
  UpperLimit,      // %
  LowerLimit,      // %
};

struct QuantityDef {
  Quantity quantity;
  const char* key;      // CSV and JSON
  const char* caption;  // table and window
  const char* unit;
  int decimals;  // shown in the table
};

// In the order of the table's columns.
std::span<const QuantityDef> Quantities();

// The value in the unit of its column; kNoValue when the stage has none.
double QuantityValue(const StageResult& r, Quantity q);
// The value fails its design limit (the limits of the design checks; downcomer flooding and
// backup at 100 % downcomer flooding).
bool QuantityFails(const StageResult& r, Quantity q, double residenceMin);

// The stage that governs the quantity's limit; 0 for a quantity without one, or none rated.
int GoverningStage(const Governing& governing, Quantity q);

// "完成", "中止: <why>", "未校核: <why>" ...
std::string StatusText(const StageResult& r);
// How a number is written: its value and the decimals its column shows it with.
using CellText = std::function<std::string(double value, int decimals)>;

// The section's results in plain words, one a line; numbers with their columns' decimals, or
// as `number` writes them.
std::vector<std::string> SectionLines(const ColumnRating& rating);
std::vector<std::string> SectionLines(const ColumnRating& rating, const CellText& number);

void PrintRatingTable(const ColumnRating& rating, std::ostream& out);
std::string RatingCsv(const ColumnRating& rating);
nlohmann::json RatingJson(const ColumnRating& rating);

}  // namespace kolvane::rating
