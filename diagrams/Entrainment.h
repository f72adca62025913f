#pragma once
// The entrainment line of the load performance diagram: the vapour load (m3/h) at which the
// entrainment reaches its limit, as a function of the liquid load L (m3/h).
#include "core/Calculation.h"

namespace kolvane {

// The field values the entrainment line reads, in SI; only those of the tray type are read.
struct EntrainmentInputs {
  int trayType = 0;
  double D = 0, lw = 0, kwd = 0, hn = 0, hw = 0, HT = 0, kfa = 0, sigma = 0;
  double rhoL = 0, rhoV = 0, passes = 0, n = 0, d0 = 0, u0 = 0;
  double Wd = 0, Wdc = 0, kb = 0, Vs = 0;
};

// EConvertError for an empty or non-numeric field the tray type needs.
EntrainmentInputs ReadEntrainmentInputs(const CalcEnv& env);

// Tray types 0, 1, 3, 4, 5 and 6, in single precision. kwd is the percent number itself.
double EntrainmentLoad(const EntrainmentInputs& in, double L);
// Tray types 2 and 7: the valve tray's flooding-factor limit, the result in single precision.
double EntrainmentLoadValve(const EntrainmentInputs& in, double L);
// The one of the two that serves the tray type. Undefined inputs give a value that is not
// finite rather than an error, so a caller can stop on it.
double Entrainment(const EntrainmentInputs& in, double L);

}  // namespace kolvane
