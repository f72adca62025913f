#pragma once
// The ranges an engineer would believe for a tray: a case outside them may still be computed,
// but its numbers come from a slip of the keyboard more often than from a column. Each input or
// result outside its range is one design-check line naming the field and the range.
#include <string>
#include <vector>

#include "core/Calculation.h"

namespace kolvane {

// Inclusive bounds, in SI.
struct PlausibleRange {
  double lo;
  double hi;
};

// Below 0.2 m a column is packed, not trayed; no trayed column is built above 15 m.
inline constexpr PlausibleRange kPlausibleDiameter{0.2, 15};  // m
// Tray spacing: 150 mm in the smallest columns, 1.5 m over manholes and in the largest ones.
inline constexpr PlausibleRange kPlausibleTraySpacing{0.15, 1.5};  // m
// Outlet weirs: 5 mm under vacuum, 150 mm for the longest residence on the tray.
inline constexpr PlausibleRange kPlausibleWeirHeight{0.005, 0.15};  // m
// Holes: 1 mm for the finest sieve trays, 60 mm for the largest valve orifices.
inline constexpr PlausibleRange kPlausibleHoleDiameter{0.001, 0.06};  // m
// Vapour: 0.01 kg/m3 at deep vacuum, 300 kg/m3 near the critical point.
inline constexpr PlausibleRange kPlausibleVapourDensity{0.01, 300};  // kg/m3
// Liquid: 200 kg/m3 for light hydrocarbons near their critical point, 2000 kg/m3 for the
// densest halogenated ones.
inline constexpr PlausibleRange kPlausibleLiquidDensity{200, 2000};  // kg/m3
// 1 mN/m near the critical point, 100 mN/m above water's 72 mN/m.
inline constexpr PlausibleRange kPlausibleSurfaceTension{0.001, 0.1};  // N/m
// Vapour: 1 m3/h fills no 0.2 m column; 1E7 m3/h floods a 15 m one even under vacuum.
inline constexpr PlausibleRange kPlausibleVapourLoad{1.0 / 3600, 1e7 / 3600};  // m3/s
// Liquid: 10 L/h wets no weir; 10000 m3/h is more than any 15 m column's downcomers take.
inline constexpr PlausibleRange kPlausibleLiquidLoad{0.01 / 3600, 1e4 / 3600};  // m3/s
// Superficial vapour velocity: 0.02 m/s under high pressure, 6 m/s under deep vacuum.
inline constexpr PlausibleRange kPlausibleVapourVelocity{0.02, 6};  // m/s
// Liquid over one metre of outlet weir: trays take 200 m3/(m·h) at most, with more passes.
inline constexpr double kPlausibleMaxWeirLoad = 200.0 / 3600;  // m3/(m·s)

// One "设计校核: …" line for each input or result outside its range; empty when all are inside.
// Fields that hold no number are left out.
std::vector<std::string> ImplausibleValues(const CalcEnv& env);

// Whether `field` holds a number outside its range; false for a field that has none.
bool OutsidePlausibleRange(const CalcEnv& env, const TEditD& field);

}  // namespace kolvane
