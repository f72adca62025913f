// kolvane-cli batch against calc: each record holds what calc --json prints for the same case,
// the records are the same for any number of workers, and the exit status and files follow the
// worst case.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/CliRunner.h"
#include "tests/support/TestFiles.h"

namespace {

using kolvane::test::RunCli;
using kolvane::test::ScratchDir;
using nlohmann::json;

const std::string kParams = " --params /nonexistent/Params.ini";

std::vector<json> Records(const std::string& out) {
  std::vector<json> records;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    records.push_back(json::parse(line));
  return records;
}

// The record of a case that ran holds calc's status, messages, checks, diagram, cross checks and
// every field's shown value, unit, SI value and state; an SI value only where the field holds a
// number that is up to date.
void ExpectSameCase(const json& record, const json& calc, const std::string& name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(record.at("status"), calc.at("status"));
  EXPECT_EQ(record.at("reason"), calc.at("reason"));
  EXPECT_EQ(record.at("trayType"), calc.at("trayType"));
  EXPECT_EQ(record.at("messages"), calc.at("messages"));
  EXPECT_EQ(record.at("notices"), calc.at("notices"));
  EXPECT_EQ(record.at("checks"), calc.at("checks"));
  EXPECT_EQ(record.at("outOfDate"), calc.at("outOfDate"));
  EXPECT_EQ(record.contains("diagram"), calc.contains("diagram"));
  if (calc.contains("diagram")) {
    EXPECT_EQ(record.at("diagram"), calc.at("diagram"));
  }
  // The correlations beside the method, after a pass that succeeded; null or left out otherwise.
  EXPECT_EQ(record.value("crossChecks", json()), calc.value("crossChecks", json()));
  EXPECT_EQ(calc.at("crossChecks").is_null(), calc.at("status") != "done");
  ASSERT_EQ(record.at("fields").size(), calc.at("fields").size());
  for (const json& field : calc.at("fields")) {
    const json& mine = record.at("fields").at(field.at("name").get<std::string>());
    EXPECT_EQ(mine.at("value"), field.at("value")) << field.at("name");
    EXPECT_EQ(mine.at("unit"), field.at("unit")) << field.at("name");
    EXPECT_EQ(mine.at("state"), field.at("state")) << field.at("name");
    EXPECT_EQ(mine.at("si"), field.at("si")) << field.at("name");
    const bool outOfDate =
        field.at("state").get<std::string>().find("out of date") != std::string::npos;
    EXPECT_EQ(mine.at("si").is_null(), field.at("text").get<std::string>().empty() || outOfDate)
        << field.at("name");
  }
}

TEST(BatchCli, RecordsEqualCalcForEachReferenceCase) {
  std::ifstream in(std::string(KOLVANE_TEST_DATA) + "/../reference/expected.json");
  const json reference = json::parse(in);
  ScratchDir dir;
  std::string lines;
  std::vector<json> calcs;
  std::vector<std::string> names;
  for (const auto& [name, c] : reference.items()) {
    std::string caseFile = "tray = " + c.at("tray_type").dump() +
                           "\narrangement = " + c.at("arrangement").dump() +
                           "\nvalve = " + c.at("valve_weight").dump() + "\n";
    json line = {{"id", name},
                 {"tray", c.at("tray_type")},
                 {"arrangement", c.at("arrangement")},
                 {"valve", c.at("valve_weight")}};
    for (const auto& [stem, text] : c.at("inputs").items()) {
      caseFile += stem + "D = " + text.get<std::string>() + "\n";
      line[stem + "D"] = text;
    }
    const auto file = dir / (name + ".case");
    kolvane::test::WriteBytes(file, caseFile);
    auto calc = RunCli("calc --json --case '" + file.string() + "'");
    calcs.push_back(json::parse(calc.out));
    names.push_back(name);
    lines += line.dump() + "\n";
  }
  kolvane::test::WriteBytes(dir / "cases.jsonl", lines);
  auto batch = RunCli("batch --jobs 2 '" + (dir / "cases.jsonl").string() + "'" + kParams);
  std::vector<json> records = Records(batch.out);
  ASSERT_EQ(records.size(), calcs.size()) << batch.err;
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].at("id"), names[i]);
    ExpectSameCase(records[i], calcs[i], names[i]);
  }
}

TEST(BatchCli, RecordsEqualCalcForTheExample) {
  const std::string examples = KOLVANE_EXAMPLES;
  ScratchDir dir;
  // The project as the base, with a line that changes nothing and one that changes the loads.
  kolvane::test::WriteBytes(dir / "loads.csv", "id,LsD[m3/h],VsD[m3/h]\nsame,,\nmore,9,3600\n");
  auto batch = RunCli("batch '" + (dir / "loads.csv").string() + "' --base " + examples +
                      "/sieve-tray.try" + kParams);
  EXPECT_EQ(batch.status, 0) << batch.err;
  std::vector<json> records = Records(batch.out);
  ASSERT_EQ(records.size(), 2u) << batch.err;
  auto same = RunCli("calc --json " + examples + "/sieve-tray.try");
  ExpectSameCase(records[0], json::parse(same.out), "same");
  auto more = RunCli("calc --json " + examples +
                     "/sieve-tray.try --unit LsD=m3/h --set LsD=9 --unit VsD=m3/h --set VsD=3600");
  ExpectSameCase(records[1], json::parse(more.out), "more");
}

// A load sweep at a specified diameter rates that column on every line: the diameter stays, the
// percent of flood follows the vapour load, and each record is calc's for the same case.
TEST(BatchCli, ASweepAtASpecifiedDiameterKeepsTheDiameter) {
  const std::string examples = KOLVANE_EXAMPLES;
  ScratchDir dir;
  kolvane::test::WriteBytes(dir / "sweep.csv",
                            "id,D0D[mm],VsD[m3/h]\nV2000,1100,2000\nV3240,1100,3240\n"
                            "V4000,1100,4000\n");
  auto batch = RunCli("batch '" + (dir / "sweep.csv").string() + "' --base " + examples +
                      "/sieve-tray.try" + kParams);
  EXPECT_EQ(batch.status, 0) << batch.err;
  std::vector<json> records = Records(batch.out);
  ASSERT_EQ(records.size(), 3u) << batch.err;
  double flood = 0;
  for (const json& r : records) {
    SCOPED_TRACE(r.at("id").dump());
    const json& D = r.at("fields").at("DD");
    EXPECT_EQ(D.at("value"), "1100");
    EXPECT_EQ(D.at("si"), 1.1);
    const json& kf = r.at("fields").at("kfD");
    EXPECT_EQ(kf.at("state"), "relation 5");
    EXPECT_GT(kf.at("si").get<double>(), flood);
    flood = kf.at("si").get<double>();
  }
  auto calc = RunCli("calc --json " + examples +
                     "/sieve-tray.try --unit D0D=mm --set D0D=1100 --unit VsD=m3/h --set VsD=4000" +
                     kParams);
  ExpectSameCase(records[2], json::parse(calc.out), "V4000");
}

// Cases whose last pass did not succeed: the results a pass wrote are out of date, and neither
// calc nor the record gives their SI value.
TEST(BatchCli, RecordsEqualCalcForCasesThatDoNotComplete) {
  const std::string base = std::string(KOLVANE_EXAMPLES) + "/sieve-tray.try";
  ScratchDir dir;
  kolvane::test::WriteBytes(dir / "cases.jsonl", "{\"DCND\": 5}\n{\"DenlD\": \"\"}\n");
  auto batch = RunCli("batch '" + (dir / "cases.jsonl").string() + "' --base " + base + kParams);
  EXPECT_EQ(batch.status, 2) << batch.err;
  std::vector<json> records = Records(batch.out);
  ASSERT_EQ(records.size(), 2u) << batch.err;
  const char* sets[] = {"DCND=5", "DenlD="};
  for (size_t i = 0; i < 2; ++i) {
    const json calc = json::parse(RunCli("calc --json " + base + " --set " + sets[i]).out);
    EXPECT_NE(calc.at("status"), "done");
    ExpectSameCase(records[i], calc, sets[i]);
  }
}

TEST(BatchCli, TheSameFileForOneAndTwoWorkers) {
  ScratchDir dir;
  std::string csv = "LsD[m3/h];VsD[m3/h];HTD[mm]\n";
  for (int i = 0; i < 150; ++i) {
    csv += std::to_string(2 + i % 11) + ";" + std::to_string(1000 + 50 * (i % 37)) + ";" +
           (i % 31 == 3 ? "x" : std::to_string(300 + 10 * (i % 7))) + "\n";
  }
  kolvane::test::WriteBytes(dir / "sweep.csv", csv);
  const std::string base = " --base " + std::string(KOLVANE_EXAMPLES) + "/sieve-tray.try";
  for (const char* format : {"csv", "jsonl"}) {
    std::string outputs[2];
    for (int jobs : {1, 2}) {
      const auto out = dir / ("out" + std::to_string(jobs));
      auto r =
          RunCli("batch '" + (dir / "sweep.csv").string() + "'" + base + " --format " + format +
                 " --jobs " + std::to_string(jobs) + " --output '" + out.string() + "'" + kParams);
      EXPECT_EQ(r.status, 1) << r.err;  // the "x" lines fail
      EXPECT_EQ(r.out, "");
      // Not a terminal: no progress line, only the tally.
      EXPECT_EQ(r.err.find('\r'), std::string::npos);
      outputs[jobs - 1] = kolvane::test::ReadBytes(out);
    }
    EXPECT_FALSE(outputs[0].empty());
    EXPECT_EQ(outputs[0], outputs[1]) << format;
  }
}

TEST(BatchCli, AnUnreadableHeaderStopsAndLeavesTheOutputAlone) {
  ScratchDir dir;
  kolvane::test::WriteBytes(dir / "bad.csv", "HTD[mm],NOFIELD\n450,1\n");
  kolvane::test::WriteBytes(dir / "out.csv", "old");
  auto r = RunCli("batch '" + (dir / "bad.csv").string() + "' --format csv --output '" +
                  (dir / "out.csv").string() + "'" + kParams);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 1: unreadable header: no field 'NOFIELD'"), std::string::npos)
      << r.err;
  EXPECT_EQ(kolvane::test::ReadBytes(dir / "out.csv"), "old");
}

TEST(BatchCli, ExitStatusFollowsTheWorstCase) {
  const std::string base = " --base " + std::string(KOLVANE_EXAMPLES) + "/sieve-tray.try";
  struct Row {
    const char* input;
    int status;
  } rows[] = {
      {"", 0},
      {"{}\n{\"LsD\": \"8 m3/h\"}\n", 0},
      {"{}\n{\"DenlD\": \"\"}\n", 2},
      {"{\"DoD\": \"\"}\n{}\n", 2},
      {"{}\n{\"HTD\": }\n{\"DenlD\": \"\"}\n", 1},
  };
  ScratchDir dir;
  for (const Row& row : rows) {
    kolvane::test::WriteBytes(dir / "in.jsonl", row.input);
    // From the standard input.
    auto r = RunCli("batch -" + base + kParams + " < '" + (dir / "in.jsonl").string() + "'");
    EXPECT_EQ(r.status, row.status) << row.input << r.err;
  }
}

}  // namespace
