// kolvane-cli writing the report and its pictures after a run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/Gbk.h"
#include "tests/support/TestFiles.h"

namespace {

using kolvane::test::ReadBytes;
using kolvane::test::ScratchDir;

int RunCli(const std::string& args) {
  std::string command = std::string(KOLVANE_CLI) + " " + args + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kExample = std::string("calc --case ") + KOLVANE_EXAMPLES +
                             "/sieve-tray.case --params /nonexistent/Params.ini";

std::string Escaped(const std::string& utf8) {
  std::string out;
  char buf[8];
  for (char c : kolvane::Utf8ToGbk(utf8)) {
    std::snprintf(buf, sizeof buf, "\\'%02x", static_cast<unsigned char>(c));
    out += buf;
  }
  return out;
}

TEST(ReportCli, ReportAndPicturesNamedAfterTheReport) {
  struct Case {
    const char* report;
    const char* base;
  } cases[] = {{"T1_R.doc", "T1"}, {"case2.doc", "case2"}};
  for (const Case& c : cases) {
    ScratchDir dir;
    ASSERT_EQ(RunCli(kExample + " --report " + (dir / c.report).string() + " --pictures"), 0)
        << c.report;
    std::string rtf = ReadBytes(dir / c.report);
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg936")) << c.report;
    EXPECT_NE(rtf.find(Escaped("塔流体力学计算报告")), std::string::npos);
    for (const char* suffix : {"_L.bmp", "_S.bmp"}) {
      auto picture = dir / (std::string(c.base) + suffix);
      ASSERT_TRUE(std::filesystem::exists(picture)) << picture;
      EXPECT_TRUE(ReadBytes(picture).starts_with("BM")) << picture;  // a bitmap, whatever else
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "T1_R_L.bmp"));
  }
}

TEST(ReportCli, ReportAloneWritesNoPicturesAndPicturesNeedAReport) {
  ScratchDir dir;
  ASSERT_EQ(RunCli(kExample + " --report " + (dir / "r.doc").string()), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "r.doc"));
  EXPECT_FALSE(std::filesystem::exists(dir / "r_L.bmp"));
  EXPECT_NE(RunCli(kExample + " --pictures"), 0);
}

}  // namespace
