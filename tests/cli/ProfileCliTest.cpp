// kolvane-cli taking a tray's loads from a tray profile: the values the link dialogs write, the
// volume flows derived from them, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/Numbers.h"
#include "links/ProfileLoads.h"
#include "links/TrayProfile.h"
#include "tests/support/CliRunner.h"

namespace {

using kolvane::test::RunCli;
namespace links = kolvane::links;

const std::string kExamples = KOLVANE_EXAMPLES;
const std::string kProject = kExamples + "/sieve-tray.try";
const std::string kCsv = kExamples + "/depropanizer.csv";
const std::string kJson = kExamples + "/columns.json";

std::map<std::string, nlohmann::json> Fields(const nlohmann::json& result) {
  std::map<std::string, nlohmann::json> fields;
  for (const auto& f : result["fields"])
    fields[f["name"].get<std::string>()] = f;
  return fields;
}

// A field's value in SI from its stored text and the unit it is shown in.
double SI(const nlohmann::json& field) {
  static const std::map<std::string, double> kFactors = {{"kg/s", 1},        {"kg/h", 2.7778E-4},
                                                         {"kg/m3", 1},       {"N/m", 1},
                                                         {"Dyne/cm", 0.001}, {"m3/h", 2.7778E-4}};
  return kolvane::ParseNumber(field["text"].get<std::string>()) *
         kFactors.at(field["unit"].get<std::string>());
}

TEST(ProfileCli, WritesTheDialogsValuesAndDerivesTheVolumeFlows) {
  struct Case {
    std::string args;
    std::string file;
    std::string column;
    std::optional<int> stage;
  } cases[] = {
      {"--profile " + kCsv, kCsv, "T-301", std::nullopt},
      {"--profile " + kCsv + " --stage 14", kCsv, "T-301", 14},
      {"--profile " + kJson + " --column 't-501 SOUR water stripper' --stage auto", kJson,
       "T-501 sour water stripper", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The example project has its vapour and liquid volume flows typed in.
    auto r = RunCli(" calc " + kProject + " --json " + c.args);
    ASSERT_NE(r.status, 1) << r.err;
    const nlohmann::json result = nlohmann::json::parse(r.out);
    const links::TrayProfileCase profile = links::ReadTrayProfile(c.file);
    const links::StageLoads expected =
        links::LoadsFromProfile(*profile.FindColumn(c.column), c.stage);
    auto fields = Fields(result);
    const std::pair<const char*, double> written[] = {{"WvD", expected.WvD},
                                                      {"DenvD", expected.DenvD},
                                                      {"WlD", expected.WlD},
                                                      {"DenlD", expected.DenlD},
                                                      {"SlD", expected.SlD}};
    for (const auto& [name, si] : written) {
      EXPECT_NEAR(SI(fields[name]), si, 1e-12 * si) << name;
      EXPECT_EQ(fields[name]["state"], "input") << name;
    }
    // The simulator's mass flows stand; the volume flows follow them (also where the larger
    // loads then stop the pass).
    EXPECT_TRUE(fields["VsD"]["state"].get<std::string>().starts_with("relation 1"));
    EXPECT_TRUE(fields["LsD"]["state"].get<std::string>().starts_with("relation 2"));
    EXPECT_NEAR(SI(fields["VsD"]), expected.WvD / expected.DenvD, 1e-6 * SI(fields["VsD"]));
    EXPECT_NEAR(SI(fields["LsD"]), expected.WlD / expected.DenlD, 1e-6 * SI(fields["LsD"]));
    EXPECT_EQ(result["profile"]["column"], c.column);
    EXPECT_EQ(result["profile"]["file"], c.file);
    EXPECT_EQ(result["profile"]["stage"], c.stage ? "specified" : "auto");
    EXPECT_EQ(result["profile"]["vapourStage"], expected.vapourStage);
    EXPECT_EQ(result["profile"]["liquidStage"], expected.liquidStage);
    EXPECT_NE(r.err.find("vapour from stage " + std::to_string(expected.vapourStage)),
              std::string::npos)
        << r.err;
  }
}

TEST(ProfileCli, RefusesWhatItCannotUseBeforeChangingAnything) {
  const struct {
    std::string args;
    std::string says;
  } cases[] = {
      {"--profile " + kJson, "--column"},
      {"--profile " + kJson + " --column T-999", "T-401 debutanizer"},
      {"--profile " + kCsv + " --stage 0", "--stage"},
      {"--profile " + kCsv + " --stage top", "--stage"},
      {"--profile " + kCsv + " --stage 31", "31"},
      {"--column T-301", "--profile"},
  };
  for (const auto& c : cases) {
    auto r = RunCli(" calc " + kProject + " --json " + c.args);
    EXPECT_NE(r.status, 0) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
}

}  // namespace
