#include "links/ProfileUnits.h"

#include <array>
#include <span>

#include "core/Numbers.h"
#include "core/VariableCatalogue.h"

namespace kolvane::links {
namespace {

struct QuantityDef {
  Quantity q;
  std::string_view name;
  std::array<std::string_view, 4> aliases;
};

constexpr QuantityDef kQuantities[] = {
    {Quantity::Stage, "stage", {"tray", "stageno", "级", "塔板"}},
    {Quantity::Temperature, "T", {"temperature", "温度"}},
    {Quantity::Pressure, "P", {"pressure", "压力"}},
    {Quantity::LiquidMassFlow, "L", {"Wl", "LiquidMassFlow", "液相质量流量"}},
    {Quantity::VapourMassFlow, "V", {"Wv", "VapourMassFlow", "VaporMassFlow", "气相质量流量"}},
    {Quantity::LiquidMolarFlow, "Lmol", {"LiquidMolarFlow", "液相摩尔流量"}},
    {Quantity::VapourMolarFlow, "Vmol", {"VapourMolarFlow", "VaporMolarFlow", "气相摩尔流量"}},
    {Quantity::LiquidMw, "MWL", {"LiquidMW", "液相分子量"}},
    {Quantity::VapourMw, "MWV", {"VapourMW", "VaporMW", "气相分子量"}},
    {Quantity::LiquidDensity, "rhoL", {"Denl", "LiquidDensity", "液相密度"}},
    {Quantity::VapourDensity, "rhoV", {"Denv", "VapourDensity", "VaporDensity", "气相密度"}},
    {Quantity::SurfaceTension, "sigmaL", {"Sl", "SurfaceTension", "表面张力"}},
    {Quantity::LiquidViscosity, "muL", {"LiquidViscosity", "液相粘度", "液相黏度"}},
    {Quantity::VapourViscosity,
     "muV",
     {"VapourViscosity", "VaporViscosity", "气相粘度", "气相黏度"}},
    {Quantity::LiquidConductivity, "kL", {"LiquidThermalCond", "液相导热系数"}},
    {Quantity::VapourConductivity, "kV", {"VapourThermalCond", "VaporThermalCond", "气相导热系数"}},
    {Quantity::Duty, "duty", {}},
};
static_assert(std::size(kQuantities) == kQuantityCount);

struct OwnUnit {
  std::string_view name;
  UnitConversion conversion;
};

constexpr double kKcal = 4186.8;  // J, international table calorie

constexpr OwnUnit kTemperature[] = {
    {"K", {1, 0}},
    {"°C", {1, 273.15}},
    {"℃", {1, 273.15}},
    {"C", {1, 273.15}},
    {"degC", {1, 273.15}},
    {"°F", {5.0 / 9.0, 459.67}},
    {"F", {5.0 / 9.0, 459.67}},
    {"degF", {5.0 / 9.0, 459.67}},
};
constexpr OwnUnit kPressure[] = {
    {"kPa", {1, 0}},           {"Pa", {0.001, 0}},
    {"MPa", {1000, 0}},        {"bar", {100, 0}},
    {"bar(a)", {100, 0}},      {"bara", {100, 0}},
    {"atm", {101.325, 0}},     {"kg/cm2", {98.0665, 0}},
    {"kgf/cm2", {98.0665, 0}}, {"mmHg", {101.325 / 760, 0}},
};
constexpr OwnUnit kMolarFlow[] = {
    {"kmol/s", {1, 0}},  {"kmol/h", {1.0 / 3600, 0}}, {"kgmol/h", {1.0 / 3600, 0}},
    {"kgmol/s", {1, 0}}, {"mol/s", {0.001, 0}},
};
constexpr OwnUnit kMw[] = {{"kg/kmol", {1, 0}}, {"g/mol", {1, 0}}};
constexpr OwnUnit kViscosity[] = {
    {"cP", {0.001, 0}}, {"mPa·s", {0.001, 0}}, {"mPa.s", {0.001, 0}},
    {"Pa·s", {1, 0}},   {"Pa.s", {1, 0}},
};
constexpr OwnUnit kConductivity[] = {
    {"W/m/K", {1, 0}},
    {"W/(m·K)", {1, 0}},
    {"W/(m.K)", {1, 0}},
    {"W/m-K", {1, 0}},
    {"mW/m/K", {0.001, 0}},
    {"mW/(m·K)", {0.001, 0}},
    {"kcal/h/m/C", {kKcal / 3600, 0}},
    {"kcal/h/m/°C", {kKcal / 3600, 0}},
    {"kcal/(h·m·°C)", {kKcal / 3600, 0}},
};
constexpr OwnUnit kDuty[] = {
    {"W", {1, 0}},
    {"kW", {1e3, 0}},
    {"MW", {1e6, 0}},
    {"kJ/h", {1e3 / 3600, 0}},
    {"GJ/h", {1e9 / 3600, 0}},
    {"kcal/h", {kKcal / 3600, 0}},
    {"Gcal/h", {kKcal * 1e6 / 3600, 0}},
    {"MMkcal/h", {kKcal * 1e6 / 3600, 0}},
};

// Other spellings of units of the program's lists, converted with that list entry's factor.
struct CatalogueAlias {
  std::string_view alias;
  std::string_view unit;
};
constexpr CatalogueAlias kCatalogueAliases[] = {
    {"kg/m³", "kg/m3"},
    {"t/m³", "t/m3"},
    {"dyn/cm", "Dyne/cm"},
    {"mN/m", "Dyne/cm"},
};

std::span<const OwnUnit> OwnUnits(Quantity q) {
  switch (q) {
    case Quantity::Temperature:
      return kTemperature;
    case Quantity::Pressure:
      return kPressure;
    case Quantity::LiquidMolarFlow:
    case Quantity::VapourMolarFlow:
      return kMolarFlow;
    case Quantity::LiquidMw:
    case Quantity::VapourMw:
      return kMw;
    case Quantity::LiquidViscosity:
    case Quantity::VapourViscosity:
      return kViscosity;
    case Quantity::LiquidConductivity:
    case Quantity::VapourConductivity:
      return kConductivity;
    case Quantity::Duty:
      return kDuty;
    default:
      return {};
  }
}

std::optional<UnitListId> CatalogueList(Quantity q) {
  switch (q) {
    case Quantity::LiquidMassFlow:
    case Quantity::VapourMassFlow:
      return UnitListId::MassFlow;
    case Quantity::LiquidDensity:
    case Quantity::VapourDensity:
      return UnitListId::Density;
    case Quantity::SurfaceTension:
      return UnitListId::SurfaceTension;
    default:
      return std::nullopt;
  }
}

// Without regard to case, except for a leading m or M: milli and mega differ by 10^9
// (mW and MW, mPa and MPa).
bool SameUnit(std::string_view written, std::string_view known) {
  const std::string a = RemoveBlanks(written), b = RemoveBlanks(known);
  const auto milliOrMega = [](char c) { return c == 'm' || c == 'M'; };
  if (!a.empty() && !b.empty() && milliOrMega(a[0]) && milliOrMega(b[0]) && a[0] != b[0]) {
    return false;
  }
  return SameText(a, b);
}

bool SameName(std::string_view written, std::string_view known) {
  return SameText(RemoveBlanks(written), known);
}

}  // namespace

std::string_view QuantityName(Quantity q) {
  return kQuantities[static_cast<int>(q)].name;
}

std::optional<Quantity> FindQuantity(std::string_view name) {
  for (const QuantityDef& def : kQuantities) {
    if (def.q == Quantity::Duty) continue;
    if (SameName(name, def.name)) return def.q;
    for (std::string_view alias : def.aliases) {
      if (!alias.empty() && SameName(name, alias)) return def.q;
    }
  }
  return std::nullopt;
}

std::string QuantityNameList() {
  std::string list;
  for (const QuantityDef& def : kQuantities) {
    if (def.q == Quantity::Duty) continue;
    if (!list.empty()) list += ", ";
    list += def.name;
  }
  return list;
}

std::optional<UnitConversion> FindUnit(Quantity q, std::string_view unit) {
  if (auto id = CatalogueList(q)) {
    const UnitListDef& list = UnitList(*id);
    std::string_view target = unit;
    for (const CatalogueAlias& alias : kCatalogueAliases) {
      if (SameUnit(unit, alias.alias)) target = alias.unit;
    }
    for (const UnitItem& item : list.items) {
      // The factor exactly as a unit selector reads it from its item.
      if (SameUnit(target, item.unit)) return UnitConversion{ParseNumber(item.factor), 0};
    }
    return std::nullopt;
  }
  for (const OwnUnit& own : OwnUnits(q)) {
    if (SameUnit(unit, own.name)) return own.conversion;
  }
  return std::nullopt;
}

std::string UnitNameList(Quantity q) {
  std::string list;
  auto add = [&list](std::string_view name) {
    if (!list.empty()) list += ", ";
    list += name;
  };
  if (auto id = CatalogueList(q)) {
    for (const UnitItem& item : UnitList(*id).items)
      add(item.unit);
    for (const CatalogueAlias& alias : kCatalogueAliases) {
      if (FindUnit(q, alias.unit)) add(alias.alias);
    }
  } else {
    for (const OwnUnit& own : OwnUnits(q))
      add(own.name);
  }
  return list;
}

bool UnitOptional(Quantity q) {
  return q == Quantity::Stage || q == Quantity::LiquidMw || q == Quantity::VapourMw;
}

}  // namespace kolvane::links
