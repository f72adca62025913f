// The rule that settles a diameter on whole millimetres, on made-up relations: the same diameter
// whatever diameter the search starts from (where a loop settled or went round), the larger side
// of a rounding step, and each diameter asked once.
#include "core/WholeMillimetreDiameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace kolvane {
namespace {

struct Relation {
  const char* what;
  std::function<double(double)> g;  // relation 6's diameter at a diameter, mm
  double taken;
  bool onStep;
};

double Crossing(double mm, double at, double slope) {
  return std::nearbyint(at + slope * (mm - at));
}

TEST(WholeMillimetreDiameter, OneDiameterWhereverTheSearchStarts) {
  const Relation relations[] = {
      {"one diameter settles", [](double mm) { return Crossing(mm, 860.2, -0.05); }, 860, false},
      {"one diameter settles, rising with the diameter",
       [](double mm) { return Crossing(mm, 860.2, 0.3); }, 860, false},
      {"a rounding step: each side gives the other",
       [](double mm) { return mm <= 860 ? 861.0 : 860.0; }, 861, true},
      {"each of two neighbours gives itself",
       [](double mm) { return mm < 860    ? 861.0
                              : mm <= 861 ? mm
                                          : 860.0; }, 861, false},
      {"two neighbours giving themselves, the larger side of a step above them",
       [](double mm) { return mm <= 861 ? mm + (mm < 860 ? 1 : 0) : 860.0; }, 861, false},
      {"a step two millimetres wide", [](double mm) { return mm <= 440 ? 442.0 : 440.0; }, 441,
       true},
  };
  for (const Relation& r : relations) {
    SCOPED_TRACE(r.what);
    for (double start : {700.0, 855.0, 859.0, 860.0, 861.0, 862.0, 870.0, 1200.0}) {
      for (bool settled : {false, true}) {
        // A loop settles only where relation 6 gives the diameter itself.
        if (settled && r.g(start) != start) continue;
        SCOPED_TRACE(std::to_string(start) + (settled ? ", settled there" : ""));
        std::map<double, int> asked;
        const WholeMillimetreDiameter d = SettleWholeMillimetres(start, settled, [&](double mm) {
          // As the loop does, a search that asks too often is ended.
          if (++asked[mm] > 1 || asked.size() > 40) throw std::runtime_error("asked too often");
          return r.g(mm);
        });
        EXPECT_EQ(d.taken, r.taken);
        EXPECT_EQ(d.atTaken, r.g(d.taken));
        EXPECT_EQ(d.onStep, r.onStep);
        if (d.onStep) {
          EXPECT_EQ(d.below, d.taken - 1);
          EXPECT_EQ(d.atBelow, r.g(d.below));
        }
        // Settled where the rule takes it: the diameter above is all it needs to ask first.
        if (settled && start == d.taken) {
          EXPECT_LE(asked.size(), 2u);
        }
      }
    }
  }
}

TEST(WholeMillimetreDiameter, TheNoticeNamesBothSidesAndTheOneTaken) {
  EXPECT_EQ(
      RoundingStepNotice({861, 860, true, 860, 861}),
      "塔径处在取整的分界上: 按 860 mm 算得 861 mm，按 861 mm 算得 860 mm；取较大的 861 mm。");
}

}  // namespace
}  // namespace kolvane
