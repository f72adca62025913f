#pragma once
// What the CSV and the JSON reader of tray profiles share: the text's encoding, the place of a
// fault in messages, and the checks that turn the values read into a column.
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "links/ProfileUnits.h"
#include "links/TrayProfile.h"

namespace kolvane::links::profile {

inline constexpr std::size_t kMaxFileBytes = 64u << 20;
inline constexpr std::size_t kMaxStages = 100000;
inline constexpr long long kMaxStageNumber = 1000000;

// Where a fault is: a line and a column of the text (both from 1; the column counts characters),
// or, where the reader knows no position, a description ("columns[0].stages[3].rhoL").
struct Where {
  int line = 0;
  int column = 0;
  std::string path;
};

// "塔板剖面 FILE 第 L 行第 C 列: WHAT" (or "塔板剖面 FILE PATH: WHAT").
[[noreturn]] void Fail(const std::filesystem::path& file, const Where& where,
                       std::string_view what);

// The text as UTF-8: a byte order mark dropped; text that is not UTF-8 read as code page 936.
std::string DecodeText(std::string_view bytes, const std::filesystem::path& file);

// The 1-based character column of the byte at `offset` of a line.
int CharColumn(std::string_view line, std::size_t offset);
// The line and character column of a byte of UTF-8 text.
Where Utf8Where(std::string_view text, std::size_t offset);

// One stage as read: values already converted to the quantities' units, not yet checked.
struct RawRow {
  std::array<std::optional<double>, kQuantityCount> values;
  int stage = 0;
  Where where;  // the stage number
};

struct RawColumn {
  ProfileColumn column;  // name, condenser, reboiler, feeds, reflux ratio and heaters
  std::vector<Where> feedWhere;
  std::array<bool, kQuantityCount> present{};  // the quantity has a column (CSV) or a unit (JSON)
  Where where;                                 // the header (CSV) or the column object (JSON)
  std::vector<RawRow> rows;
  std::function<Where(const RawRow&, Quantity)> cellWhere;
};

// The checked column: stages sorted, mass flows from molar flows where needed, everything the
// links need present; ProfileError at the first fault.
ProfileColumn FinishColumn(RawColumn& raw, const std::filesystem::path& file);

// A text shown in a message, cut short when long.
std::string Quote(std::string_view text);

TrayProfileCase ParseCsv(std::string_view text, const std::filesystem::path& file);
TrayProfileCase ParseJson(std::string_view text, const std::filesystem::path& file);

}  // namespace kolvane::links::profile
