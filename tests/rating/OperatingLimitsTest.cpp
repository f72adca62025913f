// Every runner's design checks read the operating limits and the weeping rate, which only the
// load diagram's paint writes: a runner whose case is wired without it passes a tray that weeps.
// The example column rated at 2500 mm weeps at every runner.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/CliRunner.h"
#include "tests/support/TestFiles.h"

namespace kolvane::test {
namespace {

using json = nlohmann::json;

const std::string kExample = KOLVANE_EXAMPLES "/sieve-tray.try";
const std::string kParams = " --params /nonexistent/Params.ini";
const std::string kBelowLowerLimit = "设计校核: 操作点低于操作下限(漏液线或液相下限)";
const std::string kWeeping = "设计校核: 操作点在漏液线以下";

bool Has(const std::vector<std::string>& checks, const std::string& start) {
  for (const std::string& check : checks)
    if (check.starts_with(start)) return true;
  return false;
}

TEST(OperatingLimits, EveryRunnersDesignChecksReadThem) {
  ScratchDir dir;
  const std::string wide = (dir / "wide.try").string();
  // The example's loads as a one-tray profile.
  WriteBytes(dir / "profile.csv",
             "stage, L[kg/h], V[kg/h], rhoL[kg/m3], rhoV[kg/m3], sigmaL[dyne/cm]\n"
             "1, 5760, 9234, 800, 2.85, 20\n");
  WriteBytes(dir / "cases.csv", "id,D0D[mm]\nwide,2500\n");
  const std::string atWide = " --unit D0D=mm --set D0D=2500";
  // The design rate-column rates: the example at that diameter.
  ASSERT_EQ(RunCli("calc " + kExample + atWide + " --save " + wide).status, 0);
  struct Runner {
    const char* name;
    std::function<std::vector<std::string>()> checks;
  };
  const Runner runners[] = {
      {"calc",
       [&] {
         const CliOutput r = RunCli("calc --json " + kExample + atWide);
         return json::parse(r.out).at("checks").get<std::vector<std::string>>();
       }},
      {"calc drawing the diagram",
       [&] {
         const CliOutput r = RunCli("calc --json " + kExample + atWide + " --diagram " +
                                    (dir / "diagram.bmp").string());
         return json::parse(r.out).at("checks").get<std::vector<std::string>>();
       }},
      {"batch",
       [&] {
         const CliOutput r =
             RunCli("batch " + (dir / "cases.csv").string() + " --base " + kExample + kParams);
         return json::parse(r.out).at("checks").get<std::vector<std::string>>();
       }},
      {"rate-column",
       [&] {
         const CliOutput r = RunCli("rate-column " + wide + " " + (dir / "profile.csv").string() +
                                    " --format json" + kParams);
         return json::parse(r.out).at("stages").at(0).at("checks").get<std::vector<std::string>>();
       }},
  };
  for (const Runner& runner : runners) {
    SCOPED_TRACE(runner.name);
    const std::vector<std::string> checks = runner.checks();
    EXPECT_TRUE(Has(checks, kBelowLowerLimit)) << ::testing::PrintToString(checks);
    EXPECT_TRUE(Has(checks, kWeeping)) << ::testing::PrintToString(checks);
  }
}

}  // namespace
}  // namespace kolvane::test
