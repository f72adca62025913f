// Complete cases, one per tray type and for two, three and four passes, against the values of
// tests/reference/tray_reference.py: a separate model of the calculation written in Python
// straight from the formulas, without reading this implementation. It records every field's
// text, colour and state, the messages and the layout after each of four passes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Numbers.h"
#include "core/PlausibleRanges.h"
#include "tests/engine/EngineFixture.h"

namespace kolvane::test {
namespace {

using nlohmann::json;

const json& Reference() {
  static const json data = [] {
    std::ifstream in(std::string(KOLVANE_TEST_DATA) + "/../reference/expected.json");
    return json::parse(in);
  }();
  return data;
}

// The reference writes colours as "#RRGGBB" and the window colour as "window".
std::string ColourName(TColor c) {
  if (c == clWindow) return "window";
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

// Texts must agree; numbers may differ in the last bits that the order of operations decides.
void ExpectSameText(const std::string& stem, const std::string& actual,
                    const std::string& expected) {
  if (actual == expected) return;
  auto a = TryParseNumber(actual), e = TryParseNumber(expected);
  if (a && e && std::fabs(*a - *e) <= 1e-12 * std::fabs(*e)) return;
  ADD_FAILURE() << stem << ": " << actual << " where the reference has " << expected;
}

class ReferenceCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceCase, AgreesPassByPass) {
  const json& c = Reference().at(GetParam());
  CaseOnForm<FixedCapacityFactor> onForm;
  auto& [form, params, host, cfactor, env] = onForm;
  for (const auto& [stem, text] : c.at("inputs").items()) {
    form.Find<TEdit>(stem + "D")->SetText(text);
  }
  form.TrayType().SetItemIndex(c.at("tray_type"));
  form.Arrangement().SetItemIndex(c.at("arrangement"));
  form.ValveWeight().SetItemIndex(c.at("valve_weight"));
  UpdateTrayControls(env);

  for (const json& expected : c.at("passes")) {
    int pass = expected.at("pass");
    SCOPED_TRACE("pass " + std::to_string(pass));
    host.boxes.clear();
    form.SetRecalcPending(true);
    std::string error;
    try {
      DenvDExit(env, nullptr);
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error.empty(), expected.at("error").is_null()) << error;
    // The design checks after a completed pass are not modelled by the reference, as the repaint
    // is not; the design-check tests cover them.
    std::vector<std::string> messages;
    for (const std::string& line : form.MemoMessage().Lines())
      if (line.rfind("设计校核", 0) != 0) messages.push_back(line);
    EXPECT_EQ(messages, expected.at("messages").get<std::vector<std::string>>());
    // A case from a textbook is one an engineer believes.
    if (env.status.outcome == PassOutcome::Succeeded) {
      EXPECT_EQ(ImplausibleValues(env), std::vector<std::string>{});
    }
    std::vector<std::string> boxes;
    for (const auto& b : host.boxes)
      boxes.push_back(b.text);
    EXPECT_EQ(boxes, expected.at("boxes").get<std::vector<std::string>>());
    EXPECT_EQ(form.RecalcPending(), expected.at("recalc_pending").get<bool>());
    EXPECT_EQ(env.resultsValid, expected.at("results_valid").get<bool>());
    for (const VariableDef& def : Variables()) {
      std::string stem(def.stem);
      const TEditD& f = form.Field(def.var);
      ExpectSameText(stem, f.Text(), expected.at("fields").at(stem));
      const json& state = expected.at("states").at(stem);
      EXPECT_EQ(ColourName(f.Color()), state.at("colour").get<std::string>()) << stem;
      EXPECT_EQ(f.ReadOnly(), state.at("readonly").get<bool>()) << stem;
      EXPECT_EQ(f.Enabled(), state.at("enabled").get<bool>()) << stem;
    }
    const json& layout = expected.at("layout");
    const std::pair<const char*, double> entries[] = {
        {"R", env.layout.R},     {"r", env.layout.r},     {"x", env.layout.x},
        {"Wc", env.layout.Wc},   {"Ws", env.layout.Ws},   {"Wd", env.layout.Wd},
        {"Wd1", env.layout.Wd1}, {"Wdc", env.layout.Wdc}, {"o", env.layout.o},
        {"l1", env.layout.l1},
    };
    for (const auto& [name, value] : entries) {
      EXPECT_NEAR(value, layout.at(name).get<double>(), 1e-9) << name;
    }
  }
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& [name, c] : Reference().items())
    names.push_back(name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceCase, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace kolvane::test
