#pragma once
// The quantities a tray profile file may give, their names and the units each may be written in.
#include <optional>
#include <string>
#include <string_view>

namespace kolvane::links {

enum class Quantity : int {
  Stage,
  Temperature,         // K
  Pressure,            // kPa
  LiquidMassFlow,      // kg/s
  VapourMassFlow,      // kg/s
  LiquidMolarFlow,     // kmol/s
  VapourMolarFlow,     // kmol/s
  LiquidMw,            // kg/kmol
  VapourMw,            // kg/kmol
  LiquidDensity,       // kg/m3
  VapourDensity,       // kg/m3
  SurfaceTension,      // N/m
  LiquidViscosity,     // Pa·s
  VapourViscosity,     // Pa·s
  LiquidConductivity,  // W/(m·K)
  VapourConductivity,  // W/(m·K)
  Duty,                // W (heaters only, not a stage column)
};
inline constexpr int kQuantityCount = 17;

// The canonical name ("stage", "T", "rhoL", ...).
std::string_view QuantityName(Quantity q);
// The quantity a column heading names: the canonical name or an alias, without regard to case
// and blanks. "duty" is not a stage quantity and is not found here.
std::optional<Quantity> FindQuantity(std::string_view name);
// The canonical names of the stage quantities, for messages: "stage, T, P, ...".
std::string QuantityNameList();

// value in the file's unit → the value in the quantity's unit above: (value + offset) × factor.
struct UnitConversion {
  double factor = 1;
  double offset = 0;
  double operator()(double v) const { return offset == 0 ? v * factor : (v + offset) * factor; }
};

// The conversion of `unit` (matched without regard to case and blanks) for the quantity, or
// nothing when the program does not know that unit for it. Mass flow, density and surface
// tension use the factors of the program's own unit lists, so a value converts exactly as a field
// converts it.
std::optional<UnitConversion> FindUnit(Quantity q, std::string_view unit);
// The units known for the quantity, for messages: "K, °C, ...".
std::string UnitNameList(Quantity q);
// True for a quantity that may be given without a unit (the stage number, the molecular
// weights in kg/kmol).
bool UnitOptional(Quantity q);

}  // namespace kolvane::links
