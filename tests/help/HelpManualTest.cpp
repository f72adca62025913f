// The help commands over a viewer that records what it is asked to do.
#include "help/HelpManual.h"

#include <gtest/gtest.h>

#include <chrono>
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
  bool GoToBookmark(const std::string& title) override {
    auto it = bookmarks.find(title);
    if (it == bookmarks.end()) {
      calls.push_back("GoTo [" + title + "] not found");
      return false;
    }
    calls.push_back("GoTo [" + title + "] page " + std::to_string(it->second));
    return true;
  }

  std::map<std::string, int> bookmarks = {{kFirstChapterTopic, 0}, {"气相密度 ", 4}, {"塔径 ", 7}};
  std::set<std::string> unreadable;
  std::vector<std::string> calls;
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
    return "Open " + path.string() + " | " + kViewerTitle;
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

// Every command opens the file (once), shows the window, then goes to the topic's bookmark.
TEST_F(HelpManualTest, CommandsShowTheManualAtTheirTopic) {
  struct Case {
    const char* name;
    std::function<void(HelpManual&, KolvaneForm&)> run;
    std::string topic;
    int page;
  };
  const Case cases[] = {
      {"menu item", [](HelpManual& h, KolvaneForm&) { h.MHPDFClick(); }, kFirstChapterTopic, 0},
      {"F1 in DenvD", [](HelpManual& h, KolvaneForm& f) { h.FieldKeyF1(f.Field(Var::Denv)); },
       "气相密度 ", 4},
      {"what's-this in DD", [](HelpManual& h, KolvaneForm& f) { h.SBHPDFClick(&f.Field(Var::D)); },
       "塔径 ", 7},
      {"menu item after F1",
       [](HelpManual& h, KolvaneForm& f) {
         h.FieldKeyF1(f.Field(Var::Denv));
         h.MHPDFClick();
       },
       kFirstChapterTopic, 0},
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
    ASSERT_GE(viewer.calls.size(), 2u);
    const std::vector<std::string> last(viewer.calls.end() - 2, viewer.calls.end());
    EXPECT_EQ(last, (std::vector<std::string>{
                        "Show", "GoTo [" + c.topic + "] page " + std::to_string(c.page)}));
    EXPECT_EQ(viewer.calls.front(), OpenCall(Manual()));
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
            (std::vector<std::string>{OpenCall(Manual()), "Show", "GoTo [气相密度 ] not found"}));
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

// Reading the manual again rebuilds the viewer's bookmarks and search: only a manual that was
// rebuilt or replaced since is read again.
TEST_F(HelpManualTest, TheManualIsReadAgainOnlyWhenItChanged) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::filesystem::path> opened;  // by the second call
  };
  const Case cases[] = {
      {"unchanged", [] {}, {}},
      {"rebuilt, longer",
       [this] { test::WriteBytes(Manual(), "%PDF-1.5 a longer stand-in"); },
       {Manual()}},
      {"rebuilt, same length, newer",
       [this] {
         const auto before = std::filesystem::last_write_time(Manual());
         test::WriteBytes(Manual(), "%PDF-1.5 stand-IN");
         std::filesystem::last_write_time(Manual(), before + 2s);
       },
       {Manual()}},
      {"gone, the installed one instead",
       [this] {
         test::WriteBytes(SharedManual(), "%PDF-1.5 stand-in");
         std::filesystem::remove(Manual());
       },
       {SharedManual()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(SharedManual());
    PutManual();
    HelpManual fresh(viewer, host, ManualCandidates(BinDir()));
    fresh.MHPDFClick();
    viewer.calls.clear();
    c.change();
    fresh.FieldKeyF1(form.Field(Var::D));
    std::vector<std::string> expected;
    for (const std::filesystem::path& path : c.opened)
      expected.push_back(OpenCall(path));
    expected.insert(expected.end(), {"Show", "GoTo [塔径 ] page 7"});
    EXPECT_EQ(viewer.calls, expected);
    EXPECT_TRUE(host.boxes.empty());
  }
}

// A manual the viewer could not read is tried again at the next call.
TEST_F(HelpManualTest, AnUnreadableManualIsTriedAgain) {
  PutManual();
  viewer.unreadable = {Manual().string()};
  help.MHPDFClick();
  ASSERT_EQ(host.boxes.size(), 1u);
  viewer.unreadable.clear();
  viewer.calls.clear();
  help.MHPDFClick();
  EXPECT_EQ(viewer.calls.front(), OpenCall(Manual()));
  EXPECT_EQ(host.boxes.size(), 1u);
}

}  // namespace
}  // namespace kolvane::help
