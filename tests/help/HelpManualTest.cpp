// The help commands over a viewer that records what it is asked to do.
#include "help/HelpManual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "core/KolvaneForm.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/TestFiles.h"

namespace kolvane::help {
namespace {

class FakeViewer : public ManualViewer {
 public:
  bool Open(const std::string& path, const std::string& title) override {
    calls.push_back("Open " + path + " | " + title);
    if (unreadable.count(path)) return false;
    opened = path;
    return true;
  }
  void Show() override {
    calls.push_back("Show");
    shown = true;
  }
  std::optional<int> FindBookmark(const std::string& title) const override {
    calls.push_back("Find [" + title + "]");
    auto it = bookmarks.find(title);
    if (it == bookmarks.end()) return std::nullopt;
    return it->second;
  }
  void GoToPage(int page) override { calls.push_back("GoTo " + std::to_string(page)); }

  std::map<std::string, int> bookmarks = {{"第一章 绪论 ", 0}, {"气相密度 ", 4}, {"塔径 ", 7}};
  std::set<std::string> unreadable;
  mutable std::vector<std::string> calls;
  std::string opened;
  bool shown = false;
};

class HelpManualTest : public ::testing::Test {
 protected:
  std::filesystem::path BinDir() const { return dir / "bin"; }
  std::filesystem::path Manual() const { return BinDir() / "Manual.pdf"; }
  std::filesystem::path SharedManual() const { return dir / "share" / "kolvane" / "Manual.pdf"; }
  void PutManual() { test::WriteBytes(Manual(), "%PDF-1.5 stand-in"); }
  std::string OpenCall(const std::filesystem::path& path) const {
    return "Open " + path.string() + " | Kolvane 帮助";
  }

  test::ScratchDir dir;
  test::ScriptedHost host;
  FakeViewer viewer;
  KolvaneForm form;
  HelpManual help{viewer, host, ManualCandidates(BinDir())};
};

TEST(ManualCandidatesTest, BesideTheProgramThenInTheDataDirectory) {
  EXPECT_EQ(ManualCandidates("/opt/kolvane/bin"),
            (std::vector<std::filesystem::path>{"/opt/kolvane/bin/Manual.pdf",
                                                "/opt/kolvane/share/kolvane/Manual.pdf"}));
}

TEST(FieldTopicTest, IsTheLabelCaptionAndOneBlank) {
  KolvaneForm form;
  EXPECT_EQ(FieldTopic(form.Field(Var::Denv)), "气相密度 ");
  EXPECT_EQ(FieldTopic(form.Field(Var::D)), "塔径 ");
}

// Every command opens the file again, shows the window, then goes to the topic's page.
TEST_F(HelpManualTest, CommandsShowTheManualAtTheirTopic) {
  struct Case {
    const char* name;
    std::function<void(HelpManual&, KolvaneForm&)> run;
    std::string topic;
    int page;
  };
  const Case cases[] = {
      {"menu item", [](HelpManual& h, KolvaneForm&) { h.MHPDFClick(); }, "第一章 绪论 ", 0},
      {"F1 in DenvD", [](HelpManual& h, KolvaneForm& f) { h.FieldKeyF1(f.Field(Var::Denv)); },
       "气相密度 ", 4},
      {"what's-this in DD", [](HelpManual& h, KolvaneForm& f) { h.SBHPDFClick(&f.Field(Var::D)); },
       "塔径 ", 7},
      {"menu item after F1",
       [](HelpManual& h, KolvaneForm& f) {
         h.FieldKeyF1(f.Field(Var::Denv));
         h.MHPDFClick();
       },
       "第一章 绪论 ", 0},
      {"F1 after the menu item",
       [](HelpManual& h, KolvaneForm& f) {
         h.MHPDFClick();
         h.FieldKeyF1(f.Field(Var::D));
       },
       "塔径 ", 7},
  };
  PutManual();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelpManual fresh(viewer, host, ManualCandidates(BinDir()));
    viewer.calls.clear();
    c.run(fresh, form);
    EXPECT_EQ(fresh.HelpTopic(), c.topic);
    ASSERT_GE(viewer.calls.size(), 4u);
    const std::vector<std::string> last(viewer.calls.end() - 4, viewer.calls.end());
    EXPECT_EQ(last, (std::vector<std::string>{OpenCall(Manual()), "Show", "Find [" + c.topic + "]",
                                              "GoTo " + std::to_string(c.page)}));
  }
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(HelpManualTest, WhatsThisWithoutANumericFieldDoesNothing) {
  PutManual();
  help.FieldKeyF1(form.Field(Var::Denv));
  viewer.calls.clear();
  help.SBHPDFClick(nullptr);
  EXPECT_TRUE(viewer.calls.empty());
  EXPECT_EQ(help.HelpTopic(), "气相密度 ");
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(HelpManualTest, UnknownTopicSaysNotFoundAndLeavesTheManualOpen) {
  PutManual();
  viewer.bookmarks.erase("气相密度 ");
  help.FieldKeyF1(form.Field(Var::Denv));
  EXPECT_EQ(viewer.calls,
            (std::vector<std::string>{OpenCall(Manual()), "Show", "Find [气相密度 ]"}));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Not Found");
  EXPECT_TRUE(viewer.shown);
  EXPECT_EQ(help.HelpTopic(), "气相密度 ");
}

// A manual that cannot be shown names every place looked at and changes nothing.
TEST_F(HelpManualTest, MissingOrUnreadableManualNamesThePathsTried) {
  struct Case {
    const char* name;
    bool present;
    const char* reason;
  };
  const Case cases[] = {{"missing", false, "（文件不存在）"}, {"unreadable", true, "（无法读取）"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Manual());
    if (c.present) PutManual();
    viewer.unreadable = {Manual().string()};
    viewer.calls.clear();
    host.boxes.clear();
    help.MHPDFClick();
    ASSERT_EQ(host.boxes.size(), 1u);
    const MessageBoxRequest& box = host.boxes[0];
    EXPECT_EQ(box.icon, MsgIcon::Error);
    EXPECT_TRUE(test::Contains(box.text, Manual().string() + c.reason)) << box.text;
    EXPECT_TRUE(test::Contains(box.text, SharedManual().string() + "（文件不存在）")) << box.text;
    // A missing file is not handed to the viewer; an unreadable one is, and nothing follows.
    EXPECT_EQ(viewer.calls, c.present ? std::vector<std::string>{OpenCall(Manual())}
                                      : std::vector<std::string>{});
    EXPECT_FALSE(viewer.shown);
    EXPECT_EQ(help.HelpTopic(), "");
  }
}

TEST_F(HelpManualTest, TheFirstReadableCandidateIsShown) {
  struct Case {
    const char* name;
    bool beside, besideReadable, shared;
    bool expectShared;
  };
  const Case cases[] = {
      {"beside the program first", true, true, true, false},
      {"installed data directory", false, false, true, true},
      {"past an unreadable one", true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Manual());
    std::filesystem::remove(SharedManual());
    if (c.beside) PutManual();
    if (c.shared) test::WriteBytes(SharedManual(), "%PDF-1.5 stand-in");
    viewer.unreadable.clear();
    if (!c.besideReadable) viewer.unreadable.insert(Manual().string());
    host.boxes.clear();
    help.MHPDFClick();
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(viewer.opened, (c.expectShared ? SharedManual() : Manual()).string());
  }
}

TEST_F(HelpManualTest, EachCallOpensTheManualAgain) {
  PutManual();
  help.MHPDFClick();
  help.MHPDFClick();
  EXPECT_EQ(std::count(viewer.calls.begin(), viewer.calls.end(), OpenCall(Manual())), 2);
}

}  // namespace
}  // namespace kolvane::help
