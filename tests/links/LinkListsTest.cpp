#include "links/LinkLists.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

namespace kolvane::links {
namespace {

TEST(LinkLists, NumberLineUsesTheStoredForm) {
  EXPECT_EQ(NumberLine("Fv", 15), "Fv=15");
  EXPECT_EQ(NumberLine("Vv", 1e-5 / 1000), "Vv=1E-8");
  EXPECT_EQ(NumberLine("RefluxRatio", 1.0 / 3), "RefluxRatio=0.333333333333333");
  EXPECT_EQ(NumberLine("Stages", -2), "Stages=-2");
}

TEST(LinkLists, ValueOfTheFirstLineNamedSoWhateverTheCase) {
  const LinkList list = {"============ALL====",
                         "no equals sign",
                         "Fv=15",
                         "FV=99",
                         "fl = 3",
                         "Dl= 850 ",
                         "",
                         "SL=0.02",
                         "Cond=Heater=-1250000",
                         "Empty="};
  EXPECT_EQ(ListValue(list, "FV"), 15);
  EXPECT_EQ(ListValue(list, "fv"), 15);
  EXPECT_EQ(ListValue(list, "Sl"), 0.02);
  EXPECT_EQ(ListValue(list, "DL"), 850);
  EXPECT_EQ(ListText(list, "cond"), "Heater=-1250000");
  EXPECT_EQ(ListText(list, "no equals sign"), std::nullopt);
  EXPECT_EQ(ListText(list, "Missing"), std::nullopt);
}

TEST(LinkLists, AMissingOrBadValueNamesTheLine) {
  const LinkList list = {"Empty=", "Word=abc", "Cond=Heater=-1250000", "fl = 3"};
  for (const char* name : {"FeedT0", "Empty", "Word", "Cond", "FL"}) {
    try {
      ListValue(list, name);
      FAIL() << name;
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + name + "'"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace kolvane::links
