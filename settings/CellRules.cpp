#include "settings/CellRules.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "settings/ReportSettings.h"

namespace kolvane {

namespace {

// Ranges are generous on purpose: they stop typing slips, not unusual designs.
constexpr CellRule kCellRules[] = {
    // list, key, low, included, high, included, integer
    {"DSVL", nullptr, 0, false, 20000, false, false},   // rounding step, mm
    {"DefHT", nullptr, 0, false, 20000, false, false},  // tray spacing, mm
    {"BlockVL", nullptr, 1, true, 50, true, true},      // panels
    {"DefaultVL", "降液管数", 1, true, 4, true, true},
    {"DefaultVL", "安定区", 0, true, 1, true, false},             // m
    {"DefaultVL", "边缘区", 0, true, 1, true, false},             // m
    {"DefaultVL", "降液管停留时间", 0, false, 600, true, false},  // s
    {"DefaultVL", "操作点", 0, false, 100, true, false},          // % of flood
    {"DefaultVL", "降液管塔板间隙", 0, false, 1, true, false},    // m
    {"DefaultVL", "堰长塔径比", 0, false, 100, false, false},     // %
    {"DefaultVL", "堰上液头最小", 0, false, 0.1, true, false},    // m
    {"DefaultVL", "最大液流强度", 0, false, 1000, true, false},   // m3/(m h)
    {"DefaultVL", "泡沫因子", 0, false, 1, true, false},
    {"DefaultVL", "筛板孔动能因子", 0, false, 100, true, false},
    {"DefaultVL", "斜孔动能因子", 0, false, 100, true, false},
    {"DefaultVL", "轻阀漏液动能因子", 0, false, 100, true, false},
    {"DefaultVL", "重阀漏液动能因子", 0, false, 100, true, false},
    {"DefaultVL", "轻阀全开动能因子", 0, false, 100, true, false},
    {"DefaultVL", "重阀全开动能因子", 0, false, 100, true, false},
    {"DefaultVL", "20固阀漏液动能因子", 0, false, 100, true, false},
    {"DefaultVL", "30固阀漏液动能因子", 0, false, 100, true, false},
    {"DefaultVL", "60固阀漏液动能因子", 0, false, 100, true, false},
    {"DefaultVL", "20固阀动能因子", 0, false, 100, true, false},
    {"DefaultVL", "30固阀动能因子", 0, false, 100, true, false},
    {"DefaultVL", "60固阀动能因子", 0, false, 100, true, false},
    {"DefaultVL", "梯形导向浮阀动能因子", 0, false, 100, true, false},
    {"DefaultVL", "斜孔梯形浮阀动能因子", 0, false, 100, true, false},
    // The foaming derating of the correlations beside the method; 1 for a clean system.
    {"DefaultVL", "系统因子", 0, false, 1, true, false},
    // Significant figures of the printed report's numbers.
    {"DefaultVL", kSignificantFiguresKey, kMinSignificantFigures, true, kMaxSignificantFigures,
     true, true},
};

std::string RangeText(const CellRule& r) {
  const std::string low = FormatStored(r.low);
  const std::string high = FormatStored(r.high);
  if (r.integer) return "应为 " + low + " 到 " + high + " 之间的整数";
  return std::string("应") + (r.lowIncluded ? "不小于 " : "大于 ") + low +
         (r.highIncluded ? " 且不大于 " : " 且小于 ") + high;
}

bool InRange(const CellRule& r, double x) {
  if (r.lowIncluded ? x < r.low : x <= r.low) return false;
  if (r.highIncluded ? x > r.high : x >= r.high) return false;
  return !r.integer || x == std::floor(x);
}

}  // namespace

std::span<const CellRule> CellRules() {
  return kCellRules;
}

bool HoldsText(std::string_view list, std::string_view key) {
  return IsSignOffRow(list, key);
}

bool RowsAreOptional(std::string_view list) {
  return std::ranges::any_of(kCellRules,
                             [&](const CellRule& r) { return !r.key && SameText(r.list, list); });
}

const CellRule* FindCellRule(std::string_view list, std::string_view key) {
  for (const CellRule& r : kCellRules) {
    if (SameText(r.list, list) && (!r.key || SameText(r.key, key))) return &r;
  }
  return nullptr;
}

std::optional<std::string> CellProblem(const TValueList& list, std::size_t row) {
  const TValueRow& cell = list.Rows().at(row);
  const CellRule* rule = FindCellRule(list.Name(), cell.key);
  if (!rule) return std::nullopt;
  const std::string_view text = Trim(cell.value);
  if (text.empty() && !rule->key) return std::nullopt;
  const std::optional<double> x = TryParseNumber(text);
  if (x && InRange(*rule, *x)) return std::nullopt;
  return list.Caption() + " 行 \"" + cell.key + "\" 列 \"" + list.ValueTitle() + "\": '" +
         cell.value + "' " + (x ? "超出范围" : "不是数字") + "，" + RangeText(*rule);
}

}  // namespace kolvane
