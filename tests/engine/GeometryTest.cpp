// Weir and downcomer geometry: widths by area, the active area and the layout record.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CheckedMath.h"
#include "core/DowncomerGeometry.h"
#include "tests/engine/EngineFixture.h"

namespace kolvane::test {
namespace {

struct GeometryFixture : EngineFixture {
  // The geometry's inputs entered directly, as the pass would have them.
  void Enter(double D, int passes, double kwd = 70) {
    F(Var::D).SetValueSI(D);
    F(Var::kwd).SetValueSI(kwd);
    F(Var::DCN).SetValueSI(passes);
    F(Var::Ws).SetValueSI(0.07);
    F(Var::Wc).SetValueSI(0.05);
    F(Var::Lw).SetValueSI(0.7 * D);
  }
  // Runs the two steps until they stop asking for a restart, as the pass loop does.
  ActiveAreaResult Settle() {
    for (int i = 0; i < 10; ++i) {
      if (WeirAndSideDowncomer(env)) continue;
      ActiveAreaResult r = ActiveAreaAndDowncomers(env);
      if (!r.restart) return r;
    }
    ADD_FAILURE() << "geometry does not settle";
    return {};
  }
  static double ChordTerm(double m) { return std::asin(m) - m * std::sqrt(1 - m * m); }
  double FullArea() {
    double D = SI(Var::D), x = D / 2 - (SI(Var::Wd) + 0.07), r = D / 2 - 0.05;
    return 2 * (x * std::sqrt(r * r - x * x) + r * r * std::asin(x / r));
  }
  double Strip(double Wdc) {
    double r = SI(Var::D) / 2 - 0.05, w2 = Wdc / 2 + 0.07;
    return r * r * std::asin(w2 / r) + w2 * std::sqrt(r * r - w2 * w2);
  }
};

TEST_F(GeometryFixture, SideDowncomerAndWeirFromTheWeirRatio) {
  Enter(1.6, 1);
  F(Var::Lw).SetValueSI(1.0);
  EXPECT_TRUE(WeirAndSideDowncomer(env));  // the weir moved by far more than 0.1 %
  EXPECT_NEAR((1 - std::sqrt(1 - 0.49)) * 0.8, 0.2287, 1e-4);
  EXPECT_EQ(F(Var::Wd).Text(), "0.228");
  EXPECT_NEAR(SI(Var::Lw), 1.12, 1e-12);
  EXPECT_EQ(F(Var::Wd).Color(), clFormula);
  EXPECT_FALSE(WeirAndSideDowncomer(env));
}

TEST_F(GeometryFixture, EmptyWeirLengthIsAConversionError) {
  Enter(1.6, 1);
  F(Var::Lw).SetText("");
  EXPECT_THROW(WeirAndSideDowncomer(env), EConvertError);
}

TEST_F(GeometryFixture, OnePassUsesTheWholeArea) {
  Enter(1.6, 1);
  ActiveAreaResult r = Settle();
  EXPECT_EQ(r.passes, 1);
  EXPECT_NEAR(SI(Var::Aa), FullArea(), 1e-9);
  for (Var v : {Var::Wdc, Var::Wd1, Var::l1})
    EXPECT_EQ(F(v).Text(), "");
  EXPECT_DOUBLE_EQ(env.layout.R, 800);
  EXPECT_DOUBLE_EQ(env.layout.r, 750);
  EXPECT_NEAR(env.layout.x, 800 - 228 - 70, 1e-9);
}

TEST_F(GeometryFixture, CentralDowncomerHalfAreaEqualsOneSideDowncomer) {
  struct Case {
    int passes;
    double D;
  };
  for (Case c : {Case{2, 1.6}, Case{3, 1.6}, Case{4, 2.0}}) {
    SCOPED_TRACE(c.passes);
    Enter(c.D, c.passes);
    Settle();
    double Wdc = SI(Var::Wdc);
    EXPECT_EQ(std::nearbyint(Wdc * 500), Wdc * 500);  // whole 2 mm
    // Half the central downcomer, a strip Wdc/2 wide beside a diameter, against the side
    // segment of chord ratio 0.7 (areas over D^2/4).
    double y = std::sqrt(1 - (Wdc / c.D) * (Wdc / c.D));
    double half = kPi / 2 - ChordTerm(y);
    EXPECT_NEAR(half, ChordTerm(0.7), 0.004 / c.D);  // within the 2 mm rounding
    EXPECT_NEAR(SI(Var::Aa), FullArea() - (c.passes - 1) * Strip(Wdc), 1e-9);
    EXPECT_DOUBLE_EQ(env.layout.Wdc, Wdc * 1000);
    EXPECT_EQ(F(Var::Wd1).Text().empty(), c.passes != 4);
  }
}

TEST_F(GeometryFixture, FourPassesPlaceTheOffCentreDowncomers) {
  Enter(2.0, 4);
  Settle();
  EXPECT_DOUBLE_EQ(env.layout.l1, 404);
  EXPECT_EQ(F(Var::l1).Text(), "0.404");
  double o = 0.05 + (2.0 - 0.1) * 0.298;
  EXPECT_NEAR(env.layout.o, o * 1000, 1e-9);
  double t = SI(Var::Wd1) / 2;
  double target = 2 * (2.0 * 2.0 / 4) * ChordTerm(0.7);
  double area = SegmentArea(o + t, 2.0) - SegmentArea(o - t, 2.0);
  EXPECT_NEAR(area, target, 2.0 * 0.002);  // within the whole-millimetre rounding
  EXPECT_EQ(std::nearbyint(SI(Var::Wd1) * 1000), SI(Var::Wd1) * 1000);
}

TEST(SegmentArea, HalfAndQuarterCircles) {
  EXPECT_NEAR(SegmentArea(1, 2), kPi / 2, 1e-12);
  EXPECT_NEAR(SegmentArea(0, 2), 0, 1e-12);
  // A chord at a quarter of the diameter cuts a segment of angle 2 pi / 3.
  double angle = 2 * kPi / 3;
  EXPECT_NEAR(SegmentArea(0.5, 2), (angle - std::sin(angle)) / 2, 1e-12);
}

TEST_F(GeometryFixture, ImpossibleGeometryIsAnErrorNotAHang) {
  struct Case {
    const char* what;
    double D;
    int passes;
    double kwd;
    double Wc;
  };
  const Case cases[] = {
      {"weir longer than the diameter", 1.6, 1, 120, 0.05},
      {"perforated region narrower than the calming zone", 0.2, 1, 70, 0.099},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Enter(c.D, c.passes, c.kwd);
    F(Var::Wc).SetValueSI(c.Wc);
    EXPECT_THROW(Settle(), EMathError);
  }
}

// A central downcomer whose calming zones reach past the perforated region leaves no active
// area, whatever the passes: the step says so, and the pass stops on it, instead of failing on
// the inverse sine of the strip beside it.
TEST_F(GeometryFixture, ZonesAcrossThePerforatedRegionLeaveNoRoom) {
  for (int passes : {2, 3, 4}) {
    SCOPED_TRACE(passes);
    Enter(1.6, passes, 99.99);
    F(Var::Aa).SetText("");
    ActiveAreaResult r;
    EXPECT_NO_THROW(r = Settle());
    EXPECT_TRUE(r.noRoom);
    EXPECT_EQ(F(Var::Aa).Text(), "");
  }
  Enter(1.6, 2, 70);
  EXPECT_FALSE(Settle().noRoom);
}

}  // namespace
}  // namespace kolvane::test
