#include <gtest/gtest.h>

#include <iostream>

#include "tests/engine/EngineFixture.h"

namespace kolvane::test {
namespace {

TEST_F(EngineFixture, SieveCaseCompletes) {
  EnterSieveCase();
  Pass();
  for (const auto& line : Messages())
    std::cout << line << "\n";
  for (const VariableDef& def : Variables()) {
    std::cout << def.stem << " = " << F(def.var).Text() << " colour " << F(def.var).Color() << "\n";
  }
}

}  // namespace
}  // namespace kolvane::test
