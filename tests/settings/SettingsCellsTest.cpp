// Settings files written by hand or cut short, and values the user types: whatever the cells
// hold, the calculation must find a usable number in every cell it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/Numbers.h"
#include "settings/CellRules.h"
#include "settings/UnitParams.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/TestFiles.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;
using test::Contains;
using test::ReadBytes;
using test::WriteBytes;

struct Cell {
  const char* list;
  const char* key;
  const char* value;
};

std::string DescribeLists(const TFormParams& params) {
  std::string s;
  for (const char* name : {"DSVL", "DefHT", "BlockVL", "VTVL", "DefaultVL"}) {
    s += std::string("[") + name + "]";
    for (const TValueRow& row : params.FindList(name)->Rows())
      s += row.key + "=" + row.value + ",";
  }
  return s;
}

class SettingsCells : public ::testing::Test {
 protected:
  // The lists as the built-in rows with `changed` typed over them.
  std::string BuiltInWith(const std::vector<Cell>& changed) {
    TFormParams expected(dir_ / "none" / "Params.ini");
    for (const Cell& c : changed)
      expected.FindList(c.list)->SetValue(c.key, c.value);
    return DescribeLists(expected);
  }

  test::ScratchDir dir_;
  fs::path file_ = dir_ / "Params.ini";
};

// A file need not hold every key: the README has users write one holding only [Service].
TEST_F(SettingsCells, KeysMissingFromTheFileKeepTheirBuiltInValues) {
  struct Case {
    const char* what;
    const char* file;
    std::vector<Cell> changed;  // everything else: the built-in rows
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"only the service endpoint", "[Service]\nCapacityFactorURL=http://127.0.0.1:1/cf\n", {}},
      {"DefaultVL without 堰上液头最小",
       "[DefaultVL]\n泡沫因子=0.65\n降液管数=2\n",
       {{"DefaultVL", "泡沫因子", "0.65"}, {"DefaultVL", "降液管数", "2"}}},
      {"empty DefaultVL section", "[DefaultVL]\n", {}},
      // A diameter table's section holds the user's rows; the other tables keep theirs.
      {"DefHT with fewer rows",
       "[DefHT]\n500=300\n800=400\n1600=450\n2400=600\n3200=750\n4800=1000\n",
       {{"DefHT", "800", "400"}, {"DefHT", "4000", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(file_, Utf8ToGbk(c.file));
    TFormParams params(file_);
    EXPECT_EQ(params.LoadError(), "");
    EXPECT_EQ(DescribeLists(params), BuiltInWith(c.changed));
    EXPECT_EQ(params.DefaultNumber("堰上液头最小"), 0.006);
    for (const char* list : {"DSVL", "DefHT", "BlockVL"}) {
      for (double mm : {50.0, 3500.0, 9000.0})
        EXPECT_NO_THROW(params.LookupAtLeast(list, mm)) << list << " " << mm;
    }
  }
}

// Cells of a hand-edited file that no calculation can use: each gives way to its built-in value
// and is named in the start notice.
TEST_F(SettingsCells, BadCellOfTheFileGetsItsBuiltInValue) {
  struct Case {
    const char* file;
    Cell expected;       // the value the list holds after the start
    const char* notice;  // fragment of the notice; nullptr: no notice
  };
  const Case cases[] = {
      {"[DefaultVL]\n降液管停留时间=abc\n",
       {"DefaultVL", "降液管停留时间", "5"},
       "杂项 行 \"降液管停留时间\" 列 \"数值\": 'abc' 不是数字"},
      {"[DefHT]\n500=300\n800=-1\n",
       {"DefHT", "800", "350"},
       "板间距参数 行 \"800\" 列 \"板间距\": '-1' 超出范围"},
      {"[BlockVL]\n800=1e308\n",
       {"BlockVL", "800", "1"},
       "塔板分块参数 行 \"800\" 列 \"步长\": '1e308' 超出范围"},
      {"[BlockVL]\n1200=2.5\n",
       {"BlockVL", "1200", "2"},
       "'2.5' 超出范围，应为 1 到 50 之间的整数"},
      {"[DSVL]\n100=0\n",
       {"DSVL", "100", "10"},
       "圆整塔径参数 行 \"100\" 列 \"步长\": '0' 超出范围"},
      {"[DefaultVL]\n泡沫因子=0\n", {"DefaultVL", "泡沫因子", "0.6"}, "'0' 超出范围，应大于 0"},
      {"[DefaultVL]\n降液管数=5\n", {"DefaultVL", "降液管数", "1"}, "'5' 超出范围"},
      {"[DefaultVL]\n堰长塔径比=100\n", {"DefaultVL", "堰长塔径比", "70"}, "'100' 超出范围"},
      {"[DefaultVL]\n堰上液头最小=\n", {"DefaultVL", "堰上液头最小", "0.006"}, "'' 不是数字"},
      {"[DefaultVL]\n斜孔动能因子=1,3\n", {"DefaultVL", "斜孔动能因子", "13.0"}, "'1,3' 不是数字"},
      {"[DefaultVL]\n有效数字=1\n",
       {"DefaultVL", "有效数字", "4"},
       "'1' 超出范围，应为 2 到 15 之间的整数"},
      {"[DefaultVL]\n有效数字=3.5\n", {"DefaultVL", "有效数字", "4"}, "'3.5' 超出范围"},
      // Usable values stay, whatever their look.
      {"[DefaultVL]\n安定区=0\n", {"DefaultVL", "安定区", "0"}, nullptr},
      {"[DefaultVL]\n降液管停留时间=6E0\n", {"DefaultVL", "降液管停留时间", "6E0"}, nullptr},
      {"[BlockVL]\n800=2.0\n", {"BlockVL", "800", "2.0"}, nullptr},
      {"[DefaultVL]\n水平珊格=有\n", {"DefaultVL", "水平珊格", "有"}, nullptr},
      {"[DefaultVL]\n垂直珊格=abc\n", {"DefaultVL", "垂直珊格", "abc"}, nullptr},
      {"[DefaultVL]\n校核=王 工\n", {"DefaultVL", "校核", "王 工"}, nullptr},  // a name: any text
      {"[DefHT]\n500=300\n800=\n", {"DefHT", "800", ""}, nullptr},             // a row left out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(file_, Utf8ToGbk(c.file));
    TFormParams params(file_);
    EXPECT_EQ(params.FindList(c.expected.list)->Value(c.expected.key), c.expected.value);
    if (c.notice) {
      EXPECT_TRUE(Contains(params.LoadError(), c.notice)) << params.LoadError();
      EXPECT_TRUE(Contains(params.LoadError(), file_.string())) << params.LoadError();
      EXPECT_TRUE(Contains(params.LoadError(), "已改用缺省值 " + std::string(c.expected.value)))
          << params.LoadError();
    } else {
      EXPECT_EQ(params.LoadError(), "");
    }
  }
}

TEST_F(SettingsCells, AllBadCellsOfTheFileMakeOneNotice) {
  WriteBytes(file_, Utf8ToGbk("[DefHT]\n500=300\n800=-1\n1600=450\n2400=600\n3200=750\n4000=900\n"
                              "4800=1000\n[BlockVL]\n800=1e308\n"
                              "[DefaultVL]\n降液管停留时间=abc\n最大液流强度=120\n"));
  TFormParams params(file_);
  const std::string& notice = params.LoadError();
  EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 3) << notice;
  for (const char* row : {"\"800\" 列 \"板间距\"", "\"800\" 列 \"步长\"", "\"降液管停留时间\""})
    EXPECT_TRUE(Contains(notice, row)) << row << "\n" << notice;
  // The calculation reads the built-in values instead of failing or computing from nonsense.
  EXPECT_EQ(params.LookupAtLeast("DefHT", 700), 350);
  EXPECT_EQ(params.LookupAtLeast("BlockVL", 700), 1);
  EXPECT_EQ(params.DefaultNumber("降液管停留时间"), 5);
  EXPECT_EQ(params.DefaultNumber("最大液流强度"), 120);
}

// Typed values that the calculation cannot use never reach the file.
TEST_F(SettingsCells, SaveRefusesBadCellsAndLeavesTheFileAlone) {
  struct Case {
    Cell typed;
    const char* message;
  };
  const Case cases[] = {
      {{"DefaultVL", "降液管停留时间", "abc"},
       "杂项 行 \"降液管停留时间\" 列 \"数值\": 'abc' 不是数字，应大于 0 且不大于 600"},
      {{"DefaultVL", "降液管停留时间", "1e9"}, "'1e9' 超出范围，应大于 0 且不大于 600"},
      {{"DefHT", "800", "-1"}, "板间距参数 行 \"800\" 列 \"板间距\": '-1' 超出范围"},
      {{"BlockVL", "800", "1e308"}, "塔板分块参数 行 \"800\" 列 \"步长\": '1e308' 超出范围"},
      {{"DefaultVL", "泡沫因子", "0"}, "杂项 行 \"泡沫因子\" 列 \"数值\": '0' 超出范围"},
      {{"DefaultVL", "操作点", ""}, "杂项 行 \"操作点\" 列 \"数值\": '' 不是数字"},
  };
  for (bool fileExists : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed.key) + "=" + c.typed.value +
                   (fileExists ? ", file" : ", no file"));
      fs::remove(file_);
      if (fileExists) TFormParams(file_).Save();
      const std::string before = fileExists ? ReadBytes(file_) : "";
      TFormParams params(file_);
      params.DefaultVL().SetValue("最大液流强度", "120");  // a good edit goes down with it
      params.FindList(c.typed.list)->SetValue(c.typed.key, c.typed.value);
      try {
        params.Save();
        ADD_FAILURE() << "saved";
      } catch (const EConvertError& e) {
        EXPECT_TRUE(Contains(e.what(), c.message)) << e.what();
      }
      ASSERT_EQ(fs::exists(file_), fileExists);
      EXPECT_EQ(fileExists ? ReadBytes(file_) : "", before);
    }
  }
}

// After 恢复缺省 a broken cell no longer fails every calculation until the restart.
TEST_F(SettingsCells, RestoreDefaultsMendsBrokenCellsAtOnce) {
  TFormParams params(file_);
  params.DefaultVL().SetValue("降液管停留时间", "abc");
  params.DefHT().SetValue("800", "-1");
  params.DefaultVL().SetValue("最大液流强度", "120");
  test::ScriptedHost host;
  params.RestoreDefaults(host);
  EXPECT_EQ(params.DefaultNumber("降液管停留时间"), 5);
  EXPECT_EQ(params.LookupAtLeast("DefHT", 700), 350);
  // A usable edit lasts until the restart, as the message says.
  EXPECT_EQ(params.DefaultValue("最大液流强度"), "120");
  params.Save();
  EXPECT_EQ(TFormParams(file_).DefaultValue("降液管停留时间"), "5");
}

// A folder with something in it cannot be deleted as the settings file: the broken cells are
// mended all the same, or every calculation fails until the restart.
TEST_F(SettingsCells, RestoreDefaultsMendsBrokenCellsWhenTheFileCannotGo) {
  const fs::path folder = dir_ / "Params.ini";
  WriteBytes(folder / "kept", "x");
  TFormParams params(folder);
  params.DefaultVL().SetValue("降液管停留时间", "abc");
  params.BlockVL().SetValue("1200", "0");
  test::ScriptedHost host;
  EXPECT_THROW(params.RestoreDefaults(host), EFileError);
  EXPECT_EQ(params.DefaultNumber("降液管停留时间"), 5);
  EXPECT_EQ(params.LookupAtLeast("BlockVL", 1000), 2);
  EXPECT_TRUE(host.boxes.empty());
}

// The rules name DefaultVL's rows by key a second time: a row renamed or added on one side only
// would go unchecked, or a rule would check nothing.
TEST(CellRules, EveryNumericRowHasARuleAndEveryRuleItsRow) {
  TFormParams params("/nonexistent/kolvane-test/Params.ini");
  for (const char* name : {"DSVL", "DefHT", "BlockVL", "DefaultVL"}) {
    for (const TValueRow& row : params.FindList(name)->Rows()) {
      if (!TryParseNumber(Trim(row.value))) continue;  // headings and the grid switches
      EXPECT_NE(FindCellRule(name, row.key), nullptr) << name << " " << row.key;
    }
  }
  for (const CellRule& rule : CellRules()) {
    const TValueList* list = params.FindList(rule.list);
    ASSERT_NE(list, nullptr) << rule.list;
    if (rule.key) {
      EXPECT_GE(list->IndexOf(rule.key), 0) << rule.list << " " << rule.key;
    }
  }
}

}  // namespace
}  // namespace kolvane
