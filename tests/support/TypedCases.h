#pragma once
// The reference cases as a user types them: tray type, hole arrangement, valve weight and the
// inputs as SI texts, read from tests/reference/expected.json.
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/VariableCatalogue.h"

namespace kolvane::test {

struct TypedCase {
  std::string name;
  int trayType = 0;
  int arrangement = 0;
  int valveWeight = 0;
  std::vector<std::pair<Var, std::string>> inputs;  // SI texts
};

inline void PrintTo(const TypedCase& c, std::ostream* os) {
  *os << c.name;
}

inline Var VarOf(const std::string& stem) {
  for (const VariableDef& def : Variables())
    if (def.stem == stem) return def.var;
  throw std::invalid_argument(stem);
}

inline std::vector<TypedCase> ReferenceTypedCases() {
  std::vector<TypedCase> cases;
  std::ifstream in(std::string(KOLVANE_TEST_DATA) + "/../reference/expected.json");
  const nlohmann::json reference = nlohmann::json::parse(in);
  for (const auto& [name, c] : reference.items()) {
    TypedCase t{name, c.at("tray_type"), c.at("arrangement"), c.at("valve_weight"), {}};
    for (const auto& [stem, text] : c.at("inputs").items())
      t.inputs.emplace_back(VarOf(stem), text.get<std::string>());
    cases.push_back(std::move(t));
  }
  return cases;
}

}  // namespace kolvane::test
