#include "core/CheckedMath.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/Errors.h"

namespace kolvane {
namespace {

TEST(CheckedMath, FiniteKeepsNumbersAndRejectsTheRest) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kTiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    double x;
    bool fails;
  };
  const Case cases[] = {
      {0, false},     {-0.0, false}, {1.5, false},
      {-kMax, false}, {kMax, false}, {kTiny, false},
      {kInf, true},   {-kInf, true}, {std::numeric_limits<double>::quiet_NaN(), true},
  };
  for (const auto& c : cases) {
    if (c.fails) {
      EXPECT_THROW(Finite(c.x), EMathError) << c.x;
    } else {
      EXPECT_EQ(Finite(c.x), c.x) << c.x;
    }
  }
}

}  // namespace
}  // namespace kolvane
