// The example at loads where the diameter relation 6 gives sits on a millimetre rounding step:
// 860 mm gives 861 mm, 861 mm gives 860 mm. The loop went round until its bound and the case
// ended as an error; now it takes the larger side, says so, and completes as any other case,
// the same whatever the typing.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "core/Numbers.h"
#include "core/SmithCorrelation.h"
#include "tests/engine/TypingWindow.h"
#include "tests/support/SieveCase.h"

namespace kolvane::test {
namespace {

using Window = TypingWindow<SmithCapacityFactor>;

// examples/sieve-tray.try (13 mm pitch) at `vapour` and `liquid` m3/h.
TypedCase ExampleAt(double vapour, double liquid) {
  TypedCase c{"example", 0, 0, 0, {}};
  for (const auto& [v, text] : kSieveCaseInputs)
    c.inputs.emplace_back(v, text);
  c.inputs.emplace_back(Var::t, "0.013");
  for (auto& [v, text] : c.inputs) {
    if (v == Var::Vs) text = FormatStored(vapour / 3600);
    if (v == Var::Ls) text = FormatStored(liquid / 3600);
  }
  return c;
}

bool OnAStep(const Window& w) {
  const std::vector<std::string>& lines = w.form.MemoMessage().Lines();
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("塔径处在取整的分界上", 0) == 0;
  });
}

TEST(RoundingStep, TheExampleOnAStepCompletesAtItsLargerSide) {
  Window w;
  EnterAtOnce(w, ExampleAt(1540.201, 18));
  EXPECT_EQ(w.env.status.outcome, PassOutcome::Succeeded) << w.env.status.Why();
  EXPECT_EQ(w.form.Field(Var::D).Text(), "0.861");
  const std::vector<std::string>& lines = w.form.MemoMessage().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "塔径处在取整的分界上: 按 860 mm 算得 861 mm，按 861 mm 算得 860 mm；"
                      "取较大的 861 mm。"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "计算成功!"), lines.end());
  ExpectRelationsHold(w, "1540.201 m3/h");
}

// Vapour loads in small steps across the step: every case completes, the diameter never falls
// as the load rises, and each case typed in random orders is the case entered at once.
TEST(RoundingStep, ASweepAcrossTheStepCompletesRisingAndTypedAnyOrderTheSame) {
  std::mt19937 random(20240624);
  double lastDiameter = 0;
  int onStep = 0;
  std::vector<double> diameters;
  for (int i = 0; i <= 40; ++i) {
    const double vapour = 1538 + 0.1 * i;
    const std::string path = FormatStored(vapour) + " m3/h";
    const TypedCase c = ExampleAt(vapour, 18);
    Window atOnce;
    EnterAtOnce(atOnce, c);
    ASSERT_EQ(atOnce.env.status.outcome, PassOutcome::Succeeded) << path;
    ExpectRelationsHold(atOnce, path);
    const double D = atOnce.form.Field(Var::D).ValueSI();
    EXPECT_GE(D, lastDiameter) << path;
    lastDiameter = D;
    diameters.push_back(D);
    onStep += OnAStep(atOnce);
    if (i % 4 != 0) continue;
    for (int order = 0; order < 3; ++order) {
      std::vector<std::pair<Var, std::string>> inputs = c.inputs;
      std::shuffle(inputs.begin(), inputs.end(), random);
      Window typed;
      typed.ChooseLists(c);
      for (const auto& [v, text] : inputs)
        typed.Type(v, text);
      typed.Settle();
      ExpectSameCase(typed, atOnce, path + ", order " + std::to_string(order));
      EXPECT_EQ(OnAStep(typed), OnAStep(atOnce)) << path;
    }
  }
  // The sweep does cross the step, and sits on it for some loads.
  EXPECT_EQ(diameters.front(), 0.86);
  EXPECT_EQ(diameters.back(), 0.861);
  EXPECT_GT(onStep, 0);
}

}  // namespace
}  // namespace kolvane::test
