#include "ui/ProjectArgument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kolvane::ui {
namespace {

struct Row {
  std::vector<std::string> args;
  std::string expected;
};

TEST(ProjectArgumentTest, Table) {
  const std::vector<Row> rows = {
      {{}, ""},
      {{""}, ""},
      {{"plant.try"}, "plant.try"},
      {{"plant.TRY"}, "plant.TRY"},
      {{"plant.Try", "other.try"}, "plant.Try"},
      {{"notes.txt", "plant.try"}, ""},
      {{"plant.try.bak"}, ""},
      {{"plant"}, ""},
      {{".try"}, ".try"},
      {{"plant.tr"}, ""},
      {{"-plant.try"}, "plant.try"},
      {{"--plant.try"}, "-plant.try"},
      {{"/plant.try"}, "plant.try"},
      {{"/no/such/dir/plant.try"}, "no/such/dir/plant.try"},
      {{"dir.try/plant"}, ""},
      {{"塔.try"}, "塔.try"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ProjectArgument(row.args), row.expected)
        << (row.args.empty() ? std::string("<none>") : row.args.front());
  }
}

TEST(ProjectArgumentTest, ExistingAbsolutePathKeepsItsSlash) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "kolvane_project_argument_test.try";
  std::ofstream(file) << "x";
  EXPECT_EQ(ProjectArgument({file.string()}), file.string());
  EXPECT_EQ(ProjectArgument({"-" + file.string()}), file.string());
  std::filesystem::remove(file);
  EXPECT_EQ(ProjectArgument({file.string()}), file.string().substr(1));
}

TEST(ProjectArgumentTest, TakesAtMost2048Characters) {
  const std::string longName = std::string(3000, 'a') + ".try";
  EXPECT_EQ(ProjectArgument({longName}), std::string(2048, 'a'));
  EXPECT_EQ(ProjectArgument({"-" + longName}), std::string(2048, 'a'));
  std::string wide;
  for (int i = 0; i < 2100; ++i)
    wide += "塔";
  EXPECT_EQ(ProjectArgument({wide + ".try"}), wide.substr(0, 2048 * 3));
}

}  // namespace
}  // namespace kolvane::ui
