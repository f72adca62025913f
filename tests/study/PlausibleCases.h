#pragma once
// Random plausible cases of every tray type, as a batch input (CSV): loads, properties and tray
// geometry drawn over the ranges columns are designed in, the rest left to the program as a user
// leaves it. The same seed gives the same cases on any machine: the numbers come from the
// generator's bits, not from the standard library's distributions, whose results differ between
// libraries.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/Numbers.h"

namespace kolvane::study::test {

class PlausibleCases {
 public:
  explicit PlausibleCases(std::uint64_t seed) : bits_(seed) {}

  static std::string Header() {
    return "id,tray,arrangement,valve,DenvD[kg/m3],DenlD[kg/m3],SlD[Dyne/cm],kbD,VsD[m3/h],"
           "LsD[m3/h],HTD[mm],DCND,kwdD,kfD,WsD[mm],WcD[mm],HwD[mm],HnD[mm],HoD[mm],DoD[mm],"
           "TTD[mm],tD[mm],ktdD,F1D,nbD\n";
  }

  // The next case as a CSV line; an empty cell leaves the field to the program.
  std::string Next(const std::string& id) {
    const int tray = static_cast<int>(Below(8));
    const double denv = LogUniform(0.5, 40);
    const double denl = Uniform(450, 1100);
    const double vs = LogUniform(500, 100000);
    const double flv = LogUniform(0.01, 0.3);
    const double ls = flv * vs * std::sqrt(denv / denl);
    const int passes = Pick<int>({1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 4, 4});
    const double kwd = passes == 1  ? Uniform(60, 80)
                       : passes < 4 ? Uniform(55, 75)
                                    : Uniform(50, 70);
    const double hw = Uniform(25, 75);
    const bool sieveLike = tray == 0 || tray == 1 || tray == 4;
    std::vector<std::string> cells = {
        id,
        std::to_string(tray),
        std::to_string(Below(2)),
        std::to_string(Below(2)),
        Text(denv),
        Text(denl),
        Text(Uniform(5, 70)),
        Text(Uniform(0.4, 0.7)),
        Text(vs),
        Text(ls),
        Chance(0.15) ? "" : Text(Pick<double>({300, 350, 400, 450, 500, 600, 700, 800, 900})),
        std::to_string(passes),
        Text(kwd),
        Text(Uniform(60, 85)),
        Text(Uniform(50, 100)),
        Text(Uniform(30, 75)),
        Text(hw),
        Chance(0.8) ? "0" : Text(Uniform(5, 20)),
        Text(hw * Uniform(0.4, 0.9)),
        HoleSize(tray),
        // A float valve tray's plate follows its valve weight unless given.
        tray != 2     ? Text(Uniform(2, 4))
        : Chance(0.5) ? ""
                      : "2",
    };
    // The pitch: a sieve-like tray's left to the program's estimate or given by its ratio, a
    // valve tray's from the picker's list or left at the program's 75 mm.
    if (sieveLike) {
      const bool ratio = Chance(0.3);
      cells.push_back("");
      cells.push_back(ratio ? Text(Uniform(2.5, 5)) : "");
    } else {
      cells.push_back(Chance(0.5) ? "" : Text(Pick<double>({75, 100, 125, 150})));
      cells.push_back("");
    }
    cells.push_back(tray == 1 && Chance(0.5) ? Text(Uniform(5, 20)) : "");
    cells.push_back(Chance(0.7) ? "" : "1");
    std::string line;
    for (const std::string& cell : cells)
      line += (line.empty() ? "" : ",") + cell;
    return line + "\n";
  }

  // `count` cases with ids "r0", "r1" ..., under the header.
  std::string Input(int count) {
    std::string text = Header();
    for (int i = 0; i < count; ++i)
      text += Next("r" + std::to_string(i));
    return text;
  }

 private:
  double Unit() { return static_cast<double>(bits_() >> 11) * 0x1.0p-53; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  double LogUniform(double lo, double hi) { return lo * std::exp(std::log(hi / lo) * Unit()); }
  std::uint64_t Below(std::uint64_t n) { return static_cast<std::uint64_t>(Unit() * n); }
  bool Chance(double p) { return Unit() < p; }
  template <class T>
  T Pick(std::initializer_list<T> items) {
    return items.begin()[Below(items.size())];
  }
  static std::string Text(double x) { return FormatGeneral(x, 6, 0); }

  // In millimetres: a sieve tray's from the hole-size picker's list, a slant-hole tray's punched
  // slots, a fixed valve's three sizes; the float valves keep the program's 50 mm or take 39 mm.
  std::string HoleSize(int tray) {
    switch (tray) {
      case 0:
      case 1:
        return Text(Pick<double>({3, 4, 5, 6, 7, 8, 10, 12, 14, 16}));
      case 4:
        return Text(Uniform(8, 25));
      case 3:
        return Text(Pick<double>({20, 30, 50}));
      default:
        return Chance(0.5) ? "" : "39";
    }
  }

  std::mt19937_64 bits_;
};

}  // namespace kolvane::study::test
