// The capacity factor from the service leaves no more to the path than the built-in one: every
// reference case typed in random orders, or with an input typed at another value or slipped
// first, gives every field's text exactly as entering it at once, each window with a source of
// its own (and so with what its own requests left it), all asking one service.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "core/HttpCapacityFactor.h"
#include "core/Numbers.h"
#include "service/CFactorServer.h"
#include "tests/engine/TypingWindow.h"

namespace kolvane::test {
namespace {

// One service for the whole program, on a free port.
const std::string& ServiceUrl() {
  static CFactorServer server{[](std::string_view) {}};
  static const std::string url =
      "http://127.0.0.1:" + std::to_string(server.Start("127.0.0.1", 0)) + "/cfactor";
  return url;
}

struct ServiceSource : HttpCapacityFactor {
  ServiceSource() : HttpCapacityFactor(ServiceUrl()) {}
};

using Window = TypingWindow<ServiceSource>;

class ServicePathIndependence : public ::testing::TestWithParam<TypedCase> {};

TEST_P(ServicePathIndependence, AnyTypingOrderGivesTheSameDigits) {
  const TypedCase& c = GetParam();
  Window atOnce;
  EnterAtOnce(atOnce, c);
  ASSERT_EQ(atOnce.env.status.outcome, PassOutcome::Succeeded) << atOnce.env.status.Why();
  std::mt19937 random(20240624);
  for (int order = 0; order < 4; ++order) {
    std::vector<std::pair<Var, std::string>> inputs = c.inputs;
    std::shuffle(inputs.begin(), inputs.end(), random);
    Window typed;
    typed.ChooseLists(c);
    for (const auto& [v, text] : inputs)
      typed.Type(v, text);
    typed.Settle();
    ExpectSameCase(typed, atOnce, c.name + ", order " + std::to_string(order));
  }
}

// A nearby value, or a slip (no load, an absurd one, a typo), typed first and put right.
TEST_P(ServicePathIndependence, AnInputTypedOtherwiseFirstGivesTheSameDigits) {
  const TypedCase& c = GetParam();
  Window atOnce;
  EnterAtOnce(atOnce, c);
  for (const auto& [v, text] : c.inputs) {
    if (v != Var::HT && v != Var::Vs && v != Var::Ls && v != Var::kf) continue;
    const std::string nearby = FormatStored(TryParseNumber(text).value_or(0) * 1.0001);
    for (const std::string& other :
         {nearby, std::string("0"), std::string("1e30"), std::string("4S0")}) {
      Window w;
      EnterAtOnce(w, c);
      w.Type(v, other);
      w.Settle();
      w.Type(v, text);
      w.Settle();
      ExpectSameCase(w, atOnce, c.name + ", " + std::string(Variable(v).stem) + " = " + other);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ServicePathIndependence, ::testing::ValuesIn(ReferenceTypedCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kolvane::test
