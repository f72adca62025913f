#include "core/WholeMillimetreDiameter.h"

#include <cmath>
#include <map>

#include "core/Numbers.h"

namespace kolvane {

WholeMillimetreDiameter SettleWholeMillimetres(double start, bool settledAtStart,
                                               FunctionRef<double(double)> at) {
  std::map<double, double> known;  // relation 6's diameter at each diameter asked
  auto ask = [&](double mm) {
    auto found = known.find(mm);
    return found != known.end() ? found->second : known[mm] = at(mm);
  };
  for (double c = start;;) {
    double lo, hi;  // relation 6 gives at least lo at lo, less than hi at hi
    if ((settledAtStart ? c : ask(c)) >= c) {
      lo = c;
      for (double step = 1;; step *= 2) {
        hi = lo + step;
        if (ask(hi) < hi) break;
        lo = hi;
      }
    } else {
      hi = c;
      for (double step = 1;; step *= 2) {
        lo = hi - step;
        if (ask(lo) >= lo) break;
        hi = lo;
      }
    }
    while (hi - lo > 1) {
      const double mid = std::floor((lo + hi) / 2);
      (ask(mid) >= mid ? lo : hi) = mid;
    }
    // Where the loop settled by itself, relation 6 is asked there like anywhere else.
    if (ask(lo) < lo) {
      c = lo;
      settledAtStart = false;
      continue;
    }
    if (known[lo] == lo) return {lo, lo, false, 0, 0};
    return {hi, known[hi], true, lo, known[lo]};
  }
}

std::string RoundingStepNotice(const WholeMillimetreDiameter& d) {
  auto mm = [](double millimetres) { return FormatGeneral(millimetres, 15, 0) + " mm"; };
  return "塔径处在取整的分界上: 按 " + mm(d.below) + " 算得 " + mm(d.atBelow) + "，按 " +
         mm(d.taken) + " 算得 " + mm(d.atTaken) + "；取较大的 " + mm(d.taken) + "。";
}

}  // namespace kolvane
