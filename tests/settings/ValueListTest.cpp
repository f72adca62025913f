#include "settings/ValueList.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "settings/UnitParams.h"

namespace kolvane {
namespace {

const char* RuleName(MatchRule r) {
  switch (r) {
    case MatchRule::AtLeast:
      return "AtLeast";
    case MatchRule::Above:
      return "Above";
    case MatchRule::Equal:
      return "Equal";
  }
  return "?";
}

const char* FallbackName(Fallback f) {
  switch (f) {
    case Fallback::FirstRow:
      return "FirstRow";
    case Fallback::LastRow:
      return "LastRow";
    case Fallback::None:
      return "None";
  }
  return "?";
}

struct BuiltInLookup {
  const char* list;
  MatchRule match;
  Fallback beyond;
  double x;
  double expected;
};

// Against the built-in rows, which the calculation relies on at every start without a file.
TEST(LookupValue, BuiltInLists) {
  const BuiltInLookup cases[] = {
      // The calculation's own use: at least, last row.
      {"DefHT", MatchRule::AtLeast, Fallback::LastRow, 700, 350},
      {"DefHT", MatchRule::AtLeast, Fallback::LastRow, 500, 300},
      {"DefHT", MatchRule::AtLeast, Fallback::LastRow, 1600, 450},
      {"DefHT", MatchRule::AtLeast, Fallback::LastRow, 9000, 1000},
      {"DefHT", MatchRule::AtLeast, Fallback::LastRow, 100, 300},
      {"BlockVL", MatchRule::AtLeast, Fallback::LastRow, 6000, 9},
      {"BlockVL", MatchRule::AtLeast, Fallback::LastRow, 800.001, 2},
      {"DSVL", MatchRule::AtLeast, Fallback::LastRow, 50, 10},
      {"DSVL", MatchRule::AtLeast, Fallback::LastRow, 4800, 200},
      {"VTVL", MatchRule::AtLeast, Fallback::LastRow, 100, 100},
      {"VTVL", MatchRule::AtLeast, Fallback::LastRow, 87.5, 75},
      // A key equal to x is not above it.
      {"DefHT", MatchRule::Above, Fallback::LastRow, 500, 350},
      {"DefHT", MatchRule::Above, Fallback::LastRow, 499, 300},
      {"DefHT", MatchRule::Above, Fallback::LastRow, 4800, 1000},
      {"DefHT", MatchRule::Above, Fallback::FirstRow, 4800, 300},
      {"DefHT", MatchRule::Equal, Fallback::None, 800, 350},
      {"VTVL", MatchRule::Equal, Fallback::None, 112.5, 100},
      // Between keys an exact match finds nothing: each fallback shows.
      {"DefHT", MatchRule::Equal, Fallback::None, 700, -1e-15},
      {"DefHT", MatchRule::Equal, Fallback::FirstRow, 700, 300},
      {"DefHT", MatchRule::Equal, Fallback::LastRow, 700, 1000},
      {"DefHT", MatchRule::AtLeast, Fallback::None, 9000, -1e-15},
      {"DefHT", MatchRule::AtLeast, Fallback::FirstRow, 9000, 300},
  };
  TFormParams params("/nonexistent-kolvane-dir/Params.ini");
  for (const BuiltInLookup& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + RuleName(c.match) + " " + FallbackName(c.beyond) +
                 " x=" + std::to_string(c.x));
    const TValueList* list = params.FindList(c.list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(LookupValue(*list, c.match, c.beyond, c.x), c.expected);
  }
}

struct EditedLookup {
  const char* what;
  std::vector<TValueRow> rows;
  Fallback beyond;
  double x;
  std::optional<double> expected;  // nothing: raises EConvertError
};

// Lists as a user may leave them: a key or value that is no number fails only where the lookup
// actually converts it.
TEST(LookupValue, BrokenCells) {
  const EditedLookup cases[] = {
      {"bad key before the match",
       {{"100", "1"}, {"abc", "2"}, {"300", "3"}},
       Fallback::None,
       200,
       std::nullopt},
      {"bad key after the match", {{"100", "1"}, {"abc", "2"}}, Fallback::None, 50, 1},
      {"matched value no number", {{"100", "x"}, {"200", "2"}}, Fallback::None, 50, std::nullopt},
      {"value of an unmatched row empty", {{"100", "1"}, {"200", ""}}, Fallback::None, 50, 1},
      {"fallback row no number", {{"100", "1"}, {"200", "x"}}, Fallback::LastRow, 50, std::nullopt},
      // A blank value is a row the user left out of the file.
      {"matched row left out", {{"100", " "}, {"200", "2"}}, Fallback::None, 50, 2},
      {"last row left out", {{"100", "1"}, {"200", ""}}, Fallback::LastRow, 500, 1},
      {"first row left out", {{"100", ""}, {"200", "2"}, {"300", "3"}}, Fallback::FirstRow, 500, 2},
      {"every row left out", {{"100", ""}, {"200", ""}}, Fallback::LastRow, 50, std::nullopt},
      {"blanks around cells", {{" 100 ", " 7 "}}, Fallback::None, 50, 7},
      {"no rows, no fallback", {}, Fallback::None, 50, -1e-15},
      {"no rows to fall back on", {}, Fallback::LastRow, 50, std::nullopt},
  };
  for (const EditedLookup& c : cases) {
    SCOPED_TRACE(c.what);
    TValueList list("T", "板间距参数", "直径", "板间距", c.rows);
    if (c.expected) {
      EXPECT_EQ(LookupValue(list, MatchRule::AtLeast, c.beyond, c.x), *c.expected);
    } else {
      EXPECT_THROW(LookupValue(list, MatchRule::AtLeast, c.beyond, c.x), EConvertError);
    }
  }
}

TEST(LookupValue, ErrorNamesListAndRow) {
  TValueList list("DefHT", "板间距参数", "直径", "板间距", {{"500", "300"}, {"800", "3,5"}});
  try {
    LookupValue(list, MatchRule::AtLeast, Fallback::None, 700);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("板间距参数"), std::string::npos) << what;
    EXPECT_NE(what.find("\"800\""), std::string::npos) << what;
    EXPECT_NE(what.find("'3,5'"), std::string::npos) << what;
  }
}

TEST(ValueList, KeysMatchIgnoringAsciiCase) {
  TValueList list("T", "c", "k", "v", {{"Abc", "1"}, {"泡沫因子", "0.6"}});
  list.SetValue("aBC", "2");
  EXPECT_EQ(list.Value("ABC"), "2");
  EXPECT_EQ(list.Value("泡沫因子"), "0.6");
  EXPECT_EQ(list.Value("泡沫"), "");
  EXPECT_EQ(list.IndexOf("泡沫"), -1);
}

TEST(ValueList, KeysAreFixed) {
  TValueList list("T", "c", "k", "v", {{"a", "1"}});
  EXPECT_THROW(list.SetValue("b", "2"), std::out_of_range);
  EXPECT_THROW(list.SetValue(1, "2"), std::out_of_range);
  ASSERT_EQ(list.RowCount(), 1u);
  EXPECT_EQ(list.Value("a"), "1");
}

// A value is read as a number once and kept: every edit of the cell must count from the next
// read, a cell turned into no number must fail again, and keys match ignoring ASCII case.
TEST(NumericValue, FollowsEveryEditOfTheCell) {
  TValueList list("DefaultVL", "缺省值", "项目", "值",
                  {{"Tau", "3"}, {"tau", "9"}, {"降液管", "4"}});
  struct Step {
    const char* key;
    const char* value;  // written into the first row of the key, nullptr: none written
    std::optional<double> expected;
  };
  const Step steps[] = {
      {"TAU", nullptr, 3},        {"tau", " 5 ", 5},
      {"Tau", "x", std::nullopt}, {"Tau", "6", 6},
      {"降液管", nullptr, 4},     {"降液管", "", std::nullopt},
      {"降液管", "1e-3", 0.001},  {"missing", nullptr, std::nullopt},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.key) + " = " + (s.value ? s.value : "(unchanged)"));
    if (s.value) list.SetValue(s.key, s.value);
    if (s.expected) {
      EXPECT_EQ(NumericValue(list, s.key), *s.expected);
    } else {
      EXPECT_THROW(NumericValue(list, s.key), EConvertError);
    }
  }
  EXPECT_EQ(list.IndexOf("TAU"), 0);  // the first row of a repeated key
}

// A pasted line break would otherwise split the row's line in the settings file.
TEST(ValueList, ValueStaysOneLine) {
  TValueList list("T", "c", "k", "v", {{"a", "1"}});
  list.SetValue(0, "1\r\n2");
  EXPECT_EQ(list.Value("a"), "1  2");
}

TEST(ValueList, ObserverSeesRealChangesOnly) {
  TValueList list("T", "c", "k", "v", {{"a", "1"}});
  int calls = 0;
  list.SetObserver([&] { ++calls; });
  list.SetValue("a", "1");
  EXPECT_EQ(calls, 0);
  list.SetValue("a", "2");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kolvane
