/*
 * Exercises the links automation layer without an external application. Variant conversions are
 * driven from a table in which a missing expected value means the conversion must throw
 * AutomationError. LoopCount is checked at its bounds, and error messages must carry the name that
 * was asked for. The Automation registry of classes and running objects is driven through
 * registration, lookup, replacement and removal, with names matched regardless of case. Objects
 * come from test::Recorder, so results can be compared by identity.
 */
#include "links/Automation.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/links/RecordingObjects.h"

namespace kolvane::links {
namespace {

// A nullopt field means that conversion must throw AutomationError.
struct Conversion {
  Variant value;
  std::optional<double> number;
  std::optional<long long> integer;
  std::optional<long long> rounded;
  std::optional<std::string> text;
};

// AsInteger refuses fractions but takes 12.0 and " 1.5E3 " with its blanks. AsRounded rounds
// halves to even: 2.5 gives 2 and 3.5 gives 4. 1e300 is too large for either integer form, and the
// text of numbers drops ".0" and writes the exponent as "E". An empty Variant and a null object
// convert to nothing.
TEST(Variant, ConvertsAsALateBoundCallDoes) {
  const Conversion table[] = {
      {Variant(7), 7.0, 7, 7, "7"},
      {Variant(2.5), 2.5, std::nullopt, 2, "2.5"},
      {Variant(3.5), 3.5, std::nullopt, 4, "3.5"},
      {Variant(-0.1), -0.1, std::nullopt, 0, "-0.1"},
      {Variant(12.0), 12.0, 12, 12, "12"},
      {Variant("12"), 12.0, 12, 12, "12"},
      {Variant(" 1.5E3 "), 1500.0, 1500, 1500, " 1.5E3 "},
      {Variant("12.5"), 12.5, std::nullopt, 12, "12.5"},
      {Variant("abc"), std::nullopt, std::nullopt, std::nullopt, "abc"},
      {Variant(""), std::nullopt, std::nullopt, std::nullopt, ""},
      {Variant(1e300), 1e300, std::nullopt, std::nullopt, "1E300"},
      {Variant(), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {Variant(ObjectRef()), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Conversion& c : table) {
    // Labels failures by the expected text, or by "(no text)" when none is expected.
    SCOPED_TRACE(c.text.value_or("(no text)"));
    if (c.number) {
      EXPECT_EQ(c.value.AsNumber(), *c.number);
    } else {
      EXPECT_THROW(c.value.AsNumber(), AutomationError);
    }
    if (c.integer) {
      EXPECT_EQ(c.value.AsInteger(), *c.integer);
    } else {
      EXPECT_THROW(c.value.AsInteger(), AutomationError);
    }
    if (c.rounded) {
      EXPECT_EQ(c.value.AsRounded(), *c.rounded);
    } else {
      EXPECT_THROW(c.value.AsRounded(), AutomationError);
    }
    if (c.text) {
      EXPECT_EQ(c.value.AsText(), *c.text);
    } else {
      EXPECT_THROW(c.value.AsText(), AutomationError);
    }
  }
}

TEST(Variant, NonFiniteNumbersAreNoIntegers) {
  for (double x :
       {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(Variant(x).AsInteger(), AutomationError);
    EXPECT_THROW(Variant(x).AsRounded(), AutomationError);
  }
}

// AsObject hands back the very object stored; a null reference and a string are refused.
TEST(Variant, AsObjectRefusesAnEmptyObject) {
  test::Recorder rec;
  auto object = rec.Make("o");
  EXPECT_EQ(Variant(ObjectRef(object)).AsObject(), object);
  EXPECT_THROW(Variant(ObjectRef()).AsObject(), AutomationError);
  EXPECT_THROW(Variant("o").AsObject(), AutomationError);
}

// A negative count gives 0, and 2.6 rounds up to 3. kMaxLinkCount itself is allowed, but one more
// throws with the property's name, and NaN is refused.
TEST(Automation, LoopCountKeepsEveryLoopFinite) {
  EXPECT_EQ(LoopCount(Variant(-3), "Column"), 0);
  EXPECT_EQ(LoopCount(Variant(2.6), "Column"), 3);
  EXPECT_EQ(LoopCount(Variant(kMaxLinkCount), "Column"), kMaxLinkCount);
  try {
    LoopCount(Variant(kMaxLinkCount + 1), "Column");
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_NE(std::string(e.what()).find("Column"), std::string::npos) << e.what();
  }
  EXPECT_THROW(LoopCount(Variant(std::numeric_limits<double>::quiet_NaN()), "Column"),
               AutomationError);
}

// Each message ends with the member, the class string or the running name after ": ". Create and
// GetRunning fail here because nothing is registered.
TEST(Automation, MessagesNameWhatWasAskedFor) {
  EXPECT_STREQ(UnknownMember("Fooo").what(), "对象不支持此属性或方法: Fooo");
  EXPECT_STREQ(BadArguments("Item").what(), "参数类型不匹配: Item");
  Automation automation;
  try {
    automation.Create("No.Such.1");
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_STREQ(e.what(), "无效的类字符串: No.Such.1");
  }
  try {
    automation.GetRunning("HYSYS.Application");
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_STREQ(e.what(), "没有运行的对象: HYSYS.Application");
  }
}

// "FIRST.one" replaces the factory of "First.One", yet the list keeps the first spelling and
// position; Create then yields b. Unregistering under another casing still removes it.
TEST(Automation, ClassesAreFoundWithoutRegardToCaseAndKeepTheirPlace) {
  test::Recorder rec;
  auto a = rec.Make("a");
  auto b = rec.Make("b");
  Automation automation;
  automation.RegisterClass("First.One", [a] { return a; });
  automation.RegisterClass("Second.One", [a] { return a; });
  automation.RegisterClass("FIRST.one", [b] { return b; });
  EXPECT_EQ(automation.ProgIds(), (std::vector<std::string>{"First.One", "Second.One"}));
  EXPECT_EQ(automation.Create("first.ONE"), b);

  automation.UnregisterClass("first.one");
  EXPECT_EQ(automation.ProgIds(), (std::vector<std::string>{"Second.One"}));
  EXPECT_THROW(automation.Create("First.One"), AutomationError);
}

// A throwing factory and one that returns an empty reference both surface as AutomationError
// naming the class, not as the factory's own exception.
TEST(Automation, AFailingOrEmptyFactoryIsAnErrorNamingTheClass) {
  Automation automation;
  automation.RegisterClass("Broken.1", []() -> ObjectRef { throw std::runtime_error("kaputt"); });
  automation.RegisterClass("Empty.1", [] { return ObjectRef(); });
  for (const char* id : {"Broken.1", "Empty.1"}) {
    try {
      automation.Create(id);
      FAIL() << id;
    } catch (const AutomationError& e) {
      EXPECT_NE(std::string(e.what()).find(id), std::string::npos) << e.what();
    }
  }
}

// Registering again under another casing replaces the object. Revoking under any casing removes
// it, after which GetRunning throws.
TEST(Automation, RunningObjectsAreFoundWithoutRegardToCase) {
  test::Recorder rec;
  auto app = rec.Make("app");
  auto other = rec.Make("other");
  Automation automation;
  EXPECT_FALSE(automation.IsRunning("HYSYS.Application"));
  automation.RegisterRunning("HYSYS.Application", app);
  EXPECT_TRUE(automation.IsRunning("hysys.application"));
  EXPECT_EQ(automation.GetRunning("Hysys.Application"), app);
  automation.RegisterRunning("hysys.APPLICATION", other);
  EXPECT_EQ(automation.GetRunning("HYSYS.Application"), other);
  automation.RevokeRunning("HYSYS.application");
  EXPECT_FALSE(automation.IsRunning("HYSYS.Application"));
  EXPECT_THROW(automation.GetRunning("HYSYS.Application"), AutomationError);
}

TEST(Automation, CallOnNoObjectIsAnError) {
  EXPECT_THROW(Call(ObjectRef(), "Initialize"), AutomationError);
}

}  // namespace
}  // namespace kolvane::links
