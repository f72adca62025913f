#pragma once
// The tray-type pass: adapts the tray controls to the tray type and passes, then computes the
// hole or valve layout and the tray pressure drop.
#include "core/Calculation.h"

namespace kolvane {

// Tray types by their index in the tray type list.
enum TrayType : int {
  kSieve = 0,
  kGuidedSieve = 1,
  kFloatValve = 2,
  kFixedValve = 3,
  kSlantHole = 4,
  kTrapezoidGuidedValve = 5,
  kSlantHoleTrapezoidValve = 6,
  kAdv = 7,
};

// Dry-tray orifice coefficient of sieve holes: phi = hole area over the column area less the
// downcomers, s = plate thickness over hole diameter.
double OrificeCoefficient(double phi, double s);

// Open-area factor of the hole pattern: triangle pi / (2 sqrt 3), square pi / 4.
double PatternFactor(int arrangement);

// The valve trays whose pitch is picked from a list of valve spacings.
bool HasPitchPicker(int trayType);

// Enables the tray fields and pickers by tray type and passes and fills their defaults, all as
// ordinary inputs the program may derive again until the user types them.
void UpdateTrayControls(CalcEnv& env);

// With a sender (the user chose a list item or a picker value) it ends with the common pass. A
// pitch ratio below 1.1 (holes that overlap) stops it; the box that points it out is shown
// unless `warnPitchRatio` is false. A tray with no holes or an open area above 100 % stops it.
void doDExit(CalcEnv& env, const TComponent* sender, bool warnPitchRatio = true);

// A choice list changed by the user: the calculation is due and the tray-type pass runs.
void CBTTChange(CalcEnv& env, TComboBox& list);

// Makes a user's choice in the tray type, hole arrangement or valve weight list run CBTTChange.
void ConnectChoiceLists(CalcEnv& env);

inline constexpr const char* kPitchRatioTooSmall = "孔距/孔径必须≥1.1";

}  // namespace kolvane
