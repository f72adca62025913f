/*
 * Checks TMostRecentFiles, a list of recently used project files that inserts its own entries and
 * separator into a File menu model, reads them from an INI file's "[MRU List]" section and writes
 * them back in code page 936. The fixture builds the list the way the main window does, with a
 * scripted host that records message boxes, a temporary folder holding a fake executable path, and
 * a handler that records the files a click asks to open. The calls follow an order: settings
 * first, then Loaded(), which reads the stored list; SaveOnExit() writes only after such a read,
 * and a missing file clicked in the menu is reported and dropped instead of being opened.
 */
#include "project/MruUnit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/FileIO.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/TestFiles.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;

using TempDir = test::ScratchDir;
using test::ReadBytes;
using test::WriteBytes;

using test::Contains;
using test::EnvVar;

fs::path Fixture(const char* name) {
  return fs::path(KOLVANE_TEST_DATA) / "project" / "mru" / name;
}

// The main window's File menu as designed.
MenuModel FileMenu() {
  // A fresh copy is assigned before each case, because the list edits this model in place; the
  // names SPline2 and MFExit are what tests check after a rebuild.
  return {{{"&N 新建", 0, "MFNew"},
           {"&O 打开", 0, "MFOpen"},
           {"-", 0, "N1"},
           {"&S 保存", 0, "MFSave"},
           {"&A 另存为", 0, "MFAs"},
           {"&T 存为模板", 0, "MFTemp"},
           {"-", 0, "SPline2"},
           {"&E 退出", 0, "MFExit"}}};
}

// Captions of FileMenu() in order: what Render gives whenever the list has inserted nothing.
const std::vector<std::string> kDesignedMenu = {"&N 新建",   "&O 打开",     "-", "&S 保存",
                                                "&A 另存为", "&T 存为模板", "-", "&E 退出"};

// The menu as text: the list's own items in brackets, the fixed items as they are.
std::vector<std::string> Render(const MenuModel& menu) {
  std::vector<std::string> r;
  for (const MenuItemModel& item : menu.items) {
    // Items tagged MruItemTag are the ones the list inserted, its separator included, so "[-]" is
    // the list's separator and a bare "-" is one of the window's.
    r.push_back(item.tag == MruItemTag ? "[" + item.caption + "]" : item.caption);
  }
  return r;
}

std::vector<std::string> EntryCaptions(const MenuModel& menu) {
  std::vector<std::string> r;
  for (const MenuItemModel& item : menu.items) {
    // Only the list's file entries, its separator left out, in menu order.
    if (item.tag == MruItemTag && item.caption != "-") r.push_back(item.caption);
  }
  return r;
}

class Mru : public ::testing::Test {
 protected:
  // The executable's folder exists and is writable, so by default the ini resolves to IniPath()
  // beside it.
  Mru() { fs::create_directories(exe_.parent_path()); }

  // Set up as the main window does at creation.
  std::unique_ptr<TMostRecentFiles> MainWindowList(bool load = true) {
    // Properties, owner menu and handler are set before Loaded(); load=false lets a test change
    // settings before the read.
    auto mrf = std::make_unique<TMostRecentFiles>(host_, exe_);
    SetUpMainWindowList(*mrf);
    mrf->SetOwnerMenuItem(&menu_);
    // Records the file instead of opening it, so tests can see whether a click reached the
    // handler.
    mrf->OnMenuClick = [this](const std::string& f) { opened_.push_back(f); };
    if (load) mrf->Loaded();
    return mrf;
  }

  // A project file that exists.
  std::string Project(const std::string& name) {
    const fs::path file = dir_.Path() / "projects" / name;
    // The file has content and exists, so a click on its entry reaches the handler instead of the
    // missing-file message.
    WriteBytes(file, "x");
    return file.string();
  }

  fs::path IniPath() const { return exe_.parent_path() / "kolvane.ini"; }

  TempDir dir_;
  // Declared after dir_, so dir_ is built first and its path can be used here.
  fs::path exe_ = dir_.Path() / "bin" / "kolvane";
  test::ScriptedHost host_;
  MenuModel menu_ = FileMenu();
  std::vector<std::string> opened_;
};

// Ten adds with the default maximum of nine: t101, the first added, is pushed out, and the menu
// shows t110 down to t102 after the sixth window item.
TEST_F(Mru, TenFilesLeaveTheNineNewest) {
  std::vector<std::string> files;
  {
    auto mrf = MainWindowList();
    for (int i = 1; i <= 10; ++i) {
      files.push_back(Project("t" + std::to_string(100 + i) + ".try"));
      mrf->AddFile(files.back());
    }
    // Newest first: files[9] (t110) down to files[1] (t102).
    const std::vector<std::string> newest(files.rbegin(), files.rbegin() + 9);
    EXPECT_EQ(mrf->Files(), newest);
    std::vector<std::string> expected(kDesignedMenu.begin(), kDesignedMenu.begin() + 6);
    expected.push_back("[-]");
    for (int i = 0; i < 9; ++i) {
      // Captions are "&" plus the number, two spaces, then the full path.
      expected.push_back("[&" + std::to_string(i + 1) + "  " + newest[i] + "]");
    }
    expected.insert(expected.end(), {"-", "&E 退出"});
    EXPECT_EQ(Render(menu_), expected);
    mrf->SaveOnExit();
  }
  std::string ini = "[MRU List]\n";
  // Key 1 holds the newest, files[9]; key 9 holds files[1].
  for (int i = 0; i < 9; ++i)
    ini += std::to_string(i + 1) + "=" + files[9 - i] + "\n";
  EXPECT_EQ(ReadBytes(IniPath()), ini);
  EXPECT_FALSE(Contains(ReadBytes(IniPath()), files[0]));
}

// The stored form of two projects: the file a save writes is the one it read.
TEST_F(Mru, TwoEntriesInMenuAndFile) {
  // Keys 3 to 9 are stored empty; the save below writes all nine keys again in this same form.
  const std::string ini =
      "[MRU List]\n1=D:\\projects\\t101.try\n2=D:\\projects\\t102.try\n3=\n4=\n5=\n6=\n7=\n8=\n"
      "9=\n";
  WriteBytes(IniPath(), ini);
  auto mrf = MainWindowList();
  // An empty LoadError means the file was found and decoded.
  EXPECT_EQ(mrf->LoadError(), "");
  EXPECT_EQ(Render(menu_),
            (std::vector<std::string>{"&N 新建", "&O 打开", "-", "&S 保存", "&A 另存为",
                                      "&T 存为模板", "[-]", "[&1  D:\\projects\\t101.try]",
                                      "[&2  D:\\projects\\t102.try]", "-", "&E 退出"}));
  // The fixed items are the window's own, untouched.
  EXPECT_EQ(menu_.items[9].name, "SPline2");
  EXPECT_EQ(menu_.items[10].name, "MFExit");
  // The file is removed first, so matching bytes show the save writes it whole rather than leaving
  // it alone.
  fs::remove(IniPath());
  mrf->SaveOnExit();
  EXPECT_EQ(ReadBytes(IniPath()), ini);
}

// Every rebuild must take away the separators it added, or they pile up.
TEST_F(Mru, MenuLayoutByPosition) {
  struct Case {
    unsigned position;
    std::vector<std::string> expected;
  };
  // Position is a count of window items before the list. The separator goes before the entries,
  // except at position 0 and right after the window's own "-" (position 3), where it goes after
  // them; any position past the last item behaves as 8.
  const Case cases[] = {
      {0,
       {"[&1  b.try]", "[&2  a.try]", "[-]", "&N 新建", "&O 打开", "-", "&S 保存", "&A 另存为",
        "&T 存为模板", "-", "&E 退出"}},
      {2,
       {"&N 新建", "&O 打开", "[-]", "[&1  b.try]", "[&2  a.try]", "-", "&S 保存", "&A 另存为",
        "&T 存为模板", "-", "&E 退出"}},
      {3,
       {"&N 新建", "&O 打开", "-", "[&1  b.try]", "[&2  a.try]", "[-]", "&S 保存", "&A 另存为",
        "&T 存为模板", "-", "&E 退出"}},
      {6,
       {"&N 新建", "&O 打开", "-", "&S 保存", "&A 另存为", "&T 存为模板", "[-]", "[&1  b.try]",
        "[&2  a.try]", "-", "&E 退出"}},
      {8,
       {"&N 新建", "&O 打开", "-", "&S 保存", "&A 另存为", "&T 存为模板", "-", "&E 退出", "[-]",
        "[&1  b.try]", "[&2  a.try]"}},
      {100,
       {"&N 新建", "&O 打开", "-", "&S 保存", "&A 另存为", "&T 存为模板", "-", "&E 退出", "[-]",
        "[&1  b.try]", "[&2  a.try]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    menu_ = FileMenu();
    TMostRecentFiles mrf(host_, exe_);
    mrf.SetOwnerMenuItem(&menu_);
    mrf.SetMenuPosition(c.position);
    // An ini that does not exist, so Loaded() starts from an empty list.
    mrf.SetIniFile((dir_.Path() / "none.ini").string());
    mrf.Loaded();
    // An empty list inserts nothing, not even its separator.
    EXPECT_EQ(Render(menu_), kDesignedMenu);
    // a, b, a, b: each repeat moves the name to the top instead of adding it, so two entries
    // remain with b first, and four rebuilds still leave a single "[-]".
    for (const char* name : {"/p/a.try", "/p/b.try", "/p/a.try", "/p/b.try"})
      mrf.AddFile(name);
    EXPECT_EQ(Render(menu_), c.expected);
  }
}

TEST_F(Mru, EmptyListLeavesTheMenuAsDesigned) {
  WriteBytes(IniPath(), "[MRU List]\n1=/p/a.try\n2=/p/b.try\n");
  auto mrf = MainWindowList();
  ASSERT_EQ(EntryCaptions(menu_).size(), 2u);
  mrf->SetIniFile((dir_.Path() / "none.ini").string());  // reloads: no file, no list
  // The separator goes away with the last entry.
  EXPECT_TRUE(mrf->Files().empty());
  EXPECT_EQ(Render(menu_), kDesignedMenu);
}

// Entries 10 to 15 are numbered with the letters a to f. Adding f15 down to f1 leaves f1 newest,
// so f1 is "&1" and f15 is "&f"; with full paths off each caption shows only the file name.
TEST_F(Mru, EntriesTenToFifteenGetLetters) {
  auto mrf = MainWindowList();
  mrf->SetMaxFiles(15);
  mrf->SetShowFullPath(false);
  for (int i = 15; i >= 1; --i)
    mrf->AddFile("/p/f" + std::to_string(i) + ".try");
  EXPECT_EQ(EntryCaptions(menu_),
            (std::vector<std::string>{"&1  f1.try", "&2  f2.try", "&3  f3.try", "&4  f4.try",
                                      "&5  f5.try", "&6  f6.try", "&7  f7.try", "&8  f8.try",
                                      "&9  f9.try", "&a  f10.try", "&b  f11.try", "&c  f12.try",
                                      "&d  f13.try", "&e  f14.try", "&f  f15.try"}));
}

TEST_F(Mru, ShowFullPathSwitchesTheCaptions) {
  auto mrf = MainWindowList();
  mrf->AddFile("/home/李/项目/塔板.try");
  EXPECT_EQ(EntryCaptions(menu_), std::vector<std::string>{"&1  /home/李/项目/塔板.try"});
  mrf->SetShowFullPath(false);
  // The caption keeps only what follows the last '/', and non-ASCII names come through whole.
  EXPECT_EQ(EntryCaptions(menu_), std::vector<std::string>{"&1  塔板.try"});
}

TEST_F(Mru, MaxFilesIsClamped) {
  struct Case {
    unsigned assigned;
    unsigned stored;
  };
  // 0 is raised to 1 and anything above 15 is lowered to 15.
  const Case cases[] = {{0, 1}, {1, 1}, {9, 9}, {15, 15}, {16, 15}, {99, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assigned);
    menu_ = FileMenu();
    TMostRecentFiles mrf(host_, exe_);
    mrf.SetOwnerMenuItem(&menu_);
    mrf.SetMaxFiles(c.assigned);
    EXPECT_EQ(mrf.MaxFiles(), c.stored);
    // Twenty adds: only the stored count remains, with f19, the last added, first.
    for (int i = 0; i < 20; ++i)
      mrf.AddFile("/p/f" + std::to_string(i) + ".try");
    EXPECT_EQ(mrf.Files().size(), c.stored);
    EXPECT_EQ(EntryCaptions(menu_).size(), c.stored);
    EXPECT_EQ(mrf.Files().front(), "/p/f19.try");
  }
}

// With the maximum lowered to three after nine adds, the save writes only keys 1 to 3 and no empty
// keys, and the next add leaves three entries.
TEST_F(Mru, SmallerMaxFilesCutsAtTheNextAddAndTheSave) {
  auto mrf = MainWindowList();
  for (int i = 1; i <= 9; ++i)
    mrf->AddFile("/p/f" + std::to_string(i) + ".try");
  mrf->SetMaxFiles(3);
  mrf->SaveOnExit();
  EXPECT_EQ(ReadBytes(IniPath()), "[MRU List]\n1=/p/f9.try\n2=/p/f8.try\n3=/p/f7.try\n");
  mrf->AddFile("/p/new.try");
  EXPECT_EQ(mrf->Files(), (std::vector<std::string>{"/p/new.try", "/p/f9.try", "/p/f8.try"}));
  EXPECT_EQ(EntryCaptions(menu_).size(), 3u);
}

// Names are matched without regard to letter case. A match already first keeps its old spelling; a
// lower match moves to the top and takes the spelling just added.
TEST_F(Mru, LetterCaseOfRepeatedNames) {
  struct Case {
    const char* what;
    const char* added;
    std::vector<std::string> expected;
  };
  // Before each case the list is A, B, 塔板 (newest first).
  const Case cases[] = {
      {"first, other case: kept as it was", "/p/a.TRY", {"/p/A.try", "/p/B.try", "/p/塔板.try"}},
      {"first, same spelling", "/p/A.try", {"/p/A.try", "/p/B.try", "/p/塔板.try"}},
      {"lower, other case: moved up, new spelling",
       "/p/b.try",
       {"/p/b.try", "/p/A.try", "/p/塔板.try"}},
      {"lower, same spelling", "/p/B.try", {"/p/B.try", "/p/A.try", "/p/塔板.try"}},
      {"last, Chinese name", "/P/塔板.TRY", {"/P/塔板.TRY", "/p/A.try", "/p/B.try"}},
      {"new", "/p/C.try", {"/p/C.try", "/p/A.try", "/p/B.try", "/p/塔板.try"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    menu_ = FileMenu();
    TMostRecentFiles mrf(host_, exe_);
    mrf.SetOwnerMenuItem(&menu_);
    mrf.SetShowFullPath(true);
    mrf.SetFileExt("try");
    // Added in reverse so the list reads A, B, 塔板, newest first.
    for (const char* name : {"/p/塔板.try", "/p/B.try", "/p/A.try"})
      mrf.AddFile(name);
    mrf.AddFile(c.added);
    EXPECT_EQ(mrf.Files(), c.expected);
    std::vector<std::string> captions;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      captions.push_back("&" + std::to_string(i + 1) + "  " + c.expected[i]);
    }
    EXPECT_EQ(EntryCaptions(menu_), captions);
  }
}

// The extension is matched in any letter case, against the last path component only, with blanks
// and a leading dot in the setting ignored; "*.*", an empty or all-blank setting accepts every
// name. OnMenuChange fires once per accepted add and never for a refused one.
TEST_F(Mru, ExtensionFilter) {
  struct Case {
    const char* fileExt;
    const char* name;
    bool added;
  };
  const Case cases[] = {
      {"try", "/p/t101.try", true},
      {"try", "/p/t101.TRY", true},
      {"try", "/p/t101.Try", true},
      {"try", "/p/template.trt", false},
      {"try", "/p/t101.try.bak", false},
      {"try", "/p/t101try", false},
      {"try", "/p/t101.", false},
      {"try", "/p/old.try/t101", false},  // a "." in a directory is no extension
      {"try", "/p/t101.tr", false},
      {" try ", "/p/t101.try", true},
      {".TRY", "/p/t101.try", true},
      {".TRY", "/p/template.trt", false},
      {"*.*", "/p/template.trt", true},
      {"*.*", "/p/noext", true},
      {"", "/p/template.trt", true},
      {"", "/p/noext", true},
      {"  ", "/p/noext", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("FileExt \"") + c.fileExt + "\", " + c.name);
    menu_ = FileMenu();
    TMostRecentFiles mrf(host_, exe_);
    mrf.SetOwnerMenuItem(&menu_);
    mrf.SetFileExt(c.fileExt);
    int changes = 0;
    mrf.OnMenuChange = [&] { ++changes; };
    mrf.AddFile(c.name);
    EXPECT_EQ(mrf.Files().size(), c.added ? 1u : 0u);
    EXPECT_EQ(EntryCaptions(menu_).size(), c.added ? 1u : 0u);
    EXPECT_EQ(changes, c.added ? 1 : 0);
  }
}

// Without an owner menu nothing is added. A name holding a line break would split its ini line, as
// this one would write a key 2 of its own, so such names are refused.
TEST_F(Mru, NamesThatAreNotAdded) {
  struct Case {
    const char* what;
    bool withMenu;
    std::string name;
  };
  const Case cases[] = {
      {"no owner menu", false, "/p/t101.try"},
      {"empty name", true, ""},
      {"line break", true, "/p/a\n2=/p/b.try"},
      {"carriage return", true, "/p/a\r.try"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    menu_ = FileMenu();
    TMostRecentFiles mrf(host_, exe_);
    if (c.withMenu) mrf.SetOwnerMenuItem(&menu_);
    mrf.AddFile(c.name);
    EXPECT_TRUE(mrf.Files().empty());
    EXPECT_EQ(Render(menu_), kDesignedMenu);
  }
}

// The handler of a click adds the file it opened; it may pass an entry of the list itself.
TEST_F(Mru, AddingAnEntryOfTheListItself) {
  // After four adds the list is a, b, c, d, so Files()[2] is c, which moves to the top.
  auto mrf = MainWindowList();
  for (const char* name : {"/p/d.try", "/p/c.try", "/p/b.try", "/p/a.try"})
    mrf->AddFile(name);
  mrf->AddFile(mrf->Files()[2]);
  EXPECT_EQ(mrf->Files(),
            (std::vector<std::string>{"/p/c.try", "/p/a.try", "/p/b.try", "/p/d.try"}));
}

// firstEntryIndex is where "&1" sits: equal to the position at 0 and 3, where no list separator
// precedes the entries, and one more at 6 and 8, where "[-]" comes first.
TEST_F(Mru, ClickOpensTheChosenEntryAndMovesItUp) {
  struct Case {
    unsigned position;
    std::size_t firstEntryIndex;  // where "&1" lands in the File menu
  };
  const Case cases[] = {{0, 0}, {3, 3}, {6, 7}, {8, 9}};
  const std::vector<std::string> files = {Project("a.try"), Project("b.try"), Project("c.try")};
  for (const Case& c : cases) {
    for (std::size_t chosen = 0; chosen < files.size(); ++chosen) {
      SCOPED_TRACE("position " + std::to_string(c.position) + ", entry " +
                   std::to_string(chosen + 1));
      menu_ = FileMenu();
      opened_.clear();
      auto mrf = MainWindowList(false);
      mrf->SetMenuPosition(c.position);
      mrf->SetIniFile((dir_.Path() / "none.ini").string());
      mrf->Loaded();
      // Added c, b, a so the list order equals files.
      for (auto it = files.rbegin(); it != files.rend(); ++it)
        mrf->AddFile(*it);
      mrf->MenuItemClick(c.firstEntryIndex + chosen);
      EXPECT_EQ(opened_, std::vector<std::string>{files[chosen]});
      std::vector<std::string> expected = files;
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(chosen));
      expected.insert(expected.begin(), files[chosen]);
      EXPECT_EQ(mrf->Files(), expected);
      EXPECT_EQ(EntryCaptions(menu_)[0], "&1  " + files[chosen]);
      EXPECT_TRUE(host_.boxes.empty());
    }
  }
}

// Indexes 0 to 10 cover the whole menu with two entries at the default position; 11 and 1000 lie
// past its end.
TEST_F(Mru, ClicksOnOtherItemsDoNothing) {
  const std::string a = Project("a.try");
  const std::string b = Project("b.try");
  auto mrf = MainWindowList();
  mrf->AddFile(b);
  mrf->AddFile(a);
  // 0 "&N 新建", 5 "&T 存为模板", 6 the list's separator, 7 and 8 the entries, 9 SPline2,
  // 10 "&E 退出".
  for (std::size_t index : {0u, 5u, 6u, 9u, 10u, 11u, 1000u}) {
    SCOPED_TRACE(index);
    mrf->MenuItemClick(index);
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_EQ(mrf->Files(), (std::vector<std::string>{a, b}));
  }
}

// Without a click handler the list does not act, not even on a file that is gone.
TEST_F(Mru, ClickWithoutHandlerDoesNothing) {
  auto mrf = MainWindowList();
  mrf->OnMenuClick = nullptr;
  mrf->AddFile((dir_.Path() / "gone.try").string());
  // Index 7 is the single entry at the default position.
  mrf->MenuItemClick(7);
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_EQ(mrf->Files().size(), 1u);
}

// The handler opens the file and adds it and others to the list; the name it was given must
// stay valid through that.
TEST_F(Mru, HandlerMayChangeTheList) {
  // Nine other adds push both project entries out of the nine-entry list, so the name given to the
  // handler is no longer in the list when it is read.
  const std::string chosen = Project("chosen.try");
  auto mrf = MainWindowList();
  mrf->AddFile(chosen);
  mrf->AddFile(Project("newer.try"));
  std::string seen;
  mrf->OnMenuClick = [&](const std::string& fileName) {
    for (int i = 0; i < 9; ++i)
      mrf->AddFile("/p/other" + std::to_string(i) + ".try");
    mrf->AddFile(fileName);
    seen = fileName;
  };
  // Index 8 is the second entry: newer.try is first at 7, chosen.try second.
  mrf->MenuItemClick(8);
  EXPECT_EQ(seen, chosen);
  EXPECT_EQ(mrf->Files().front(), chosen);
}

TEST_F(Mru, DeletedFileIsReportedAndDropped) {
  struct Case {
    std::size_t deleted;
    std::vector<std::string> left;  // of a, b, c
  };
  const Case cases[] = {{0, {"b", "c"}}, {1, {"a", "c"}}, {2, {"a", "b"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    menu_ = FileMenu();
    host_.boxes.clear();
    std::vector<std::string> files = {Project("a.try"), Project("b.try"), Project("c.try")};
    auto mrf = MainWindowList();
    for (auto it = files.rbegin(); it != files.rend(); ++it)
      mrf->AddFile(*it);
    fs::remove(files[c.deleted]);
    // Entries start at index 7 at the default position, so 7 + deleted is that file's entry.
    mrf->MenuItemClick(7 + c.deleted);

    ASSERT_EQ(host_.boxes.size(), 1u);
    // The message lines are separated by '\r', and the caption is the executable's name.
    EXPECT_EQ(host_.boxes[0].text, "The file\r\"" + files[c.deleted] + "\"\rno longer exists.");
    EXPECT_EQ(host_.boxes[0].caption, "kolvane");
    EXPECT_EQ(host_.boxes[0].icon, MsgIcon::Information);
    EXPECT_EQ(host_.boxes[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(opened_.empty());
    const std::string dir = (dir_.Path() / "projects").string() + "/";
    const std::vector<std::string> left = {dir + c.left[0] + ".try", dir + c.left[1] + ".try"};
    EXPECT_EQ(mrf->Files(), left);
    EXPECT_EQ(EntryCaptions(menu_), (std::vector<std::string>{"&1  " + left[0], "&2  " + left[1]}));
    // Three items more than the window's own: the separator and the two remaining entries.
    EXPECT_EQ(Render(menu_).size(), kDesignedMenu.size() + 3);
    mrf->SaveOnExit();
    EXPECT_FALSE(Contains(ReadBytes(IniPath()), files[c.deleted]));
  }
}

// When OnFileNotExist is set it is called instead of the message box, the click handler is not
// called, and the entry is still dropped.
TEST_F(Mru, OnFileNotExistReplacesTheMessage) {
  const std::string kept = Project("kept.try");
  const std::string gone = (dir_.Path() / "gone.try").string();
  auto mrf = MainWindowList();
  mrf->AddFile(gone);
  mrf->AddFile(kept);
  std::vector<std::string> missing;
  mrf->OnFileNotExist = [&](const std::string& f) { missing.push_back(f); };
  // Index 8 is gone.try, second behind kept.try.
  mrf->MenuItemClick(8);
  EXPECT_EQ(missing, std::vector<std::string>{gone});
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(mrf->Files(), std::vector<std::string>{kept});
}

// A directory by the name of a listed project is no project.
TEST_F(Mru, DirectoryCountsAsMissing) {
  const fs::path dir = dir_.Path() / "folder.try";
  fs::create_directories(dir);
  auto mrf = MainWindowList();
  mrf->AddFile(dir.string());
  // Index 7 is the directory's entry; it is handled as a missing file.
  mrf->MenuItemClick(7);
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(host_.boxes.size(), 1u);
  EXPECT_TRUE(mrf->Files().empty());
}

// Written by the Windows program: CR LF, code page 936, key 3 empty before a filled key 4, and
// sections of other components.
TEST_F(Mru, WindowsFileRoundTrip) {
  // The fixture holds keys 1 and 2, key 3 empty and a filled key 4, plus other sections.
  fs::copy_file(Fixture("windows_saved.ini"), IniPath());
  {
    auto mrf = MainWindowList();
    EXPECT_EQ(mrf->LoadError(), "");
    EXPECT_EQ(mrf->Files(),
              (std::vector<std::string>{"D:\\项目\\塔板一.try", "D:\\projects\\t102.try"}));
    mrf->AddFile("/home/lee/新塔.try");
    mrf->SaveOnExit();
  }
  const std::string bytes = ReadBytes(IniPath());
  // "项目\塔板一", "新塔", "[备注]" and "作者=张三" spelled out in code page 936.
  EXPECT_TRUE(Contains(bytes, "1=/home/lee/\xD0\xC2\xCB\xFE.try\n")) << bytes;
  // The entry that was key 1 moved down to key 2 behind the new one.
  EXPECT_TRUE(Contains(bytes, "2=D:\\\xCF\xEE\xC4\xBF\\\xCB\xFE\xB0\xE5\xD2\xBB.try\n")) << bytes;
  EXPECT_TRUE(Contains(bytes, "3=D:\\projects\\t102.try\n")) << bytes;
  // The nine keys are written out, those after the third empty.
  EXPECT_TRUE(Contains(bytes, "4=\n")) << bytes;
  // The key after the empty one was never loaded, so it is not written back.
  EXPECT_FALSE(Contains(bytes, "t104")) << bytes;
  // Other sections survive the save, written with '\n' line ends instead of the file's CR LF.
  EXPECT_TRUE(Contains(bytes, "[Window]\nLeft=120\nTop=80\n")) << bytes;
  EXPECT_TRUE(Contains(bytes, "[\xB1\xB8\xD7\xA2]\n\xD7\xF7\xD5\xDF=\xD5\xC5\xC8\xFD\n")) << bytes;

  menu_ = FileMenu();
  auto again = MainWindowList();
  EXPECT_EQ(again->Files(), (std::vector<std::string>{"/home/lee/新塔.try", "D:\\项目\\塔板一.try",
                                                      "D:\\projects\\t102.try"}));
}

// Reading stops at the first key that is empty or absent, and at MaxFiles keys.
TEST_F(Mru, LoadStopsAtTheFirstEmptyKey) {
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nothing: no file
    unsigned maxFiles;
    std::vector<std::string> expected;
  };
  const std::string twelve = [] {
    std::string s = "[MRU List]\n";
    for (int i = 1; i <= 12; ++i)
      s += std::to_string(i) + "=/p/f" + std::to_string(i) + ".try\n";
    return s;
  }();
  const Case cases[] = {
      {"no file", std::nullopt, 9, {}},
      {"empty file", "", 9, {}},
      {"key 3 empty",
       "[MRU List]\n1=/p/a.try\n2=/p/b.try\n3=\n4=/p/d.try\n",
       9,
       {"/p/a.try", "/p/b.try"}},
      {"key 3 missing",
       "[MRU List]\n1=/p/a.try\n2=/p/b.try\n4=/p/d.try\n",
       9,
       {"/p/a.try", "/p/b.try"}},
      {"key 1 missing", "[MRU List]\n2=/p/b.try\n", 9, {}},
      {"section in other case", "[mru list]\n1=/p/a.try\n", 9, {"/p/a.try"}},
      {"other section", "[MRU]\n1=/p/a.try\n", 9, {}},
      {"more keys than kept", twelve, 3, {"/p/f1.try", "/p/f2.try", "/p/f3.try"}},
      {"fifteen kept",
       twelve,
       15,
       {"/p/f1.try", "/p/f2.try", "/p/f3.try", "/p/f4.try", "/p/f5.try", "/p/f6.try", "/p/f7.try",
        "/p/f8.try", "/p/f9.try", "/p/f10.try", "/p/f11.try", "/p/f12.try"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed before each case so "no file" has none and every other case starts from its own
    // content.
    fs::remove(IniPath());
    if (c.content) WriteBytes(IniPath(), *c.content);
    menu_ = FileMenu();
    auto mrf = MainWindowList(false);
    // Set before Loaded() so it limits how many keys are read.
    mrf->SetMaxFiles(c.maxFiles);
    mrf->Loaded();
    // None of these is an error: a missing file, key or section gives an empty list.
    EXPECT_EQ(mrf->LoadError(), "");
    EXPECT_EQ(mrf->Files(), c.expected);
    EXPECT_EQ(EntryCaptions(menu_).size(), c.expected.size());
  }
}

// A file that is not code page 936 gives an empty list and is not overwritten at exit.
TEST_F(Mru, UndecodableFileIsKept) {
  fs::copy_file(Fixture("not_gbk.ini"), IniPath());
  const std::string before = ReadBytes(IniPath());
  auto mrf = MainWindowList();
  // The load error names the file.
  EXPECT_TRUE(Contains(mrf->LoadError(), IniPath().string())) << mrf->LoadError();
  EXPECT_TRUE(mrf->Files().empty());
  EXPECT_EQ(Render(menu_), kDesignedMenu);
  // The add still works in memory; only the stored file is left untouched.
  mrf->AddFile("/p/a.try");
  mrf->SaveOnExit();
  EXPECT_EQ(ReadBytes(IniPath()), before);
  // An explicit save reports the same state as an EFileError.
  EXPECT_THROW(mrf->SaveToIni(), EFileError);
}

// SaveOnExit swallows a failed write; SaveToIni reports it as an EFileError naming the file.
TEST_F(Mru, UnwritablePlaceIsIgnoredAtExit) {
  struct Case {
    const char* what;
    bool needsPermissions;  // root writes anywhere
    fs::path iniFile;
  };
  const fs::path readOnly = dir_.Path() / "readonly";
  fs::create_directories(readOnly);
  WriteBytes(dir_.Path() / "blocker", "x");
  const Case cases[] = {
      // A regular file where the directory should be stops even root.
      {"file in the way", false, dir_.Path() / "blocker" / "recent.ini"},
      {"directory not writable", true, readOnly / "recent.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Root writes despite permissions, so that case is skipped for it.
    if (c.needsPermissions && ::geteuid() == 0) continue;
    // Made read-only for every case and restored after each, so the temporary folder can still be
    // removed.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    auto mrf = MainWindowList(false);
    mrf->SetIniFile(c.iniFile.string());
    mrf->Loaded();
    mrf->AddFile("/p/a.try");
    EXPECT_NO_THROW(mrf->SaveOnExit());
    try {
      mrf->SaveToIni();
      ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
      EXPECT_TRUE(Contains(e.what(), c.iniFile.string())) << e.what();
    }
    fs::permissions(readOnly, fs::perms::owner_all);
    // A failed save leaves no file behind.
    EXPECT_FALSE(fs::exists(c.iniFile));
  }
}

// Code page 936 cannot hold every name; such an entry is left out rather than losing the list.
TEST_F(Mru, NameOutsideCodePage936IsNotStored) {
  {
    auto mrf = MainWindowList();
    // The middle name holds a character outside code page 936; it stays in the list in memory but
    // is left out of the save.
    for (const char* name : {"/p/a.try", "/p/\U0001F600.try", "/p/c.try"})
      mrf->AddFile(name);
    EXPECT_EQ(mrf->Files().size(), 3u);
    mrf->SaveOnExit();
  }
  menu_ = FileMenu();
  auto again = MainWindowList();
  // The remaining two are stored with no gap: c as key 1, a as key 2.
  EXPECT_EQ(again->Files(), (std::vector<std::string>{"/p/c.try", "/p/a.try"}));
}

// A window that failed before its list was read must not wipe the stored list.
TEST_F(Mru, NoSaveBeforeLoaded) {
  WriteBytes(IniPath(), "[MRU List]\n1=/p/a.try\n");
  auto mrf = MainWindowList(false);
  mrf->AddFile("/p/b.try");
  // Nothing was read, so nothing is written.
  mrf->SaveOnExit();
  EXPECT_EQ(ReadBytes(IniPath()), "[MRU List]\n1=/p/a.try\n");
}

// Before Loaded() the setters only store: no file is read and the menu stays as designed.
// SetIniFile("") returns to the ini beside the executable. After Loaded(), SetIniFile rereads at
// once, and SetOwnerMenuItem puts the entries into the new menu.
TEST_F(Mru, SettersBeforeAndAfterLoaded) {
  const fs::path other = dir_.Path() / "other.ini";
  WriteBytes(other, "[MRU List]\n1=/p/other.try\n");
  WriteBytes(IniPath(), "[MRU List]\n1=/p/own.try\n");
  auto mrf = MainWindowList(false);
  MenuModel second = FileMenu();
  mrf->SetIniFile(other.string());
  mrf->SetIniFile("");
  mrf->SetOwnerMenuItem(&second);
  EXPECT_TRUE(mrf->Files().empty());
  EXPECT_EQ(Render(second), kDesignedMenu);
  mrf->Loaded();
  EXPECT_EQ(mrf->Files(), std::vector<std::string>{"/p/own.try"});
  EXPECT_EQ(EntryCaptions(second).size(), 1u);

  mrf->SetIniFile(other.string());
  EXPECT_EQ(mrf->Files(), std::vector<std::string>{"/p/other.try"});
  EXPECT_EQ(EntryCaptions(second), std::vector<std::string>{"&1  /p/other.try"});
  mrf->SetOwnerMenuItem(&menu_);
  EXPECT_EQ(EntryCaptions(menu_), std::vector<std::string>{"&1  /p/other.try"});

  mrf->AddFile("/p/added.try");
  // A second Loaded() does not reread the file, so the added entry stays first.
  mrf->Loaded();  // read once only
  EXPECT_EQ(mrf->Files().front(), "/p/added.try");
}

// With a writable executable folder, the ini lies beside the executable, its name taken from the
// executable without ".exe"; a bare name is joined to that folder; a name with a directory part or
// an absolute path is kept as given. When the folder is not writable, the ini goes under
// XDG_CONFIG_HOME/kolvane/, except for an absolute path.
TEST_F(Mru, IniFileLocation) {
  EnvVar xdg("XDG_CONFIG_HOME");
  const fs::path config = dir_.Path() / "config";
  xdg.Set(config.string());
  const fs::path bin = exe_.parent_path();
  // The folder does not exist, so the write check fails even for root.
  const fs::path readOnly = dir_.Path() / "missing";  // access(W_OK) fails as for root too
  struct Case {
    fs::path executable;
    const char* iniFile;
    fs::path expected;
  };
  const Case cases[] = {
      {bin / "kolvane", "", bin / "kolvane.ini"},
      {bin / "kolvane.exe", "", bin / "kolvane.ini"},
      {bin / "kolvane", "recent.ini", bin / "recent.ini"},
      {bin / "kolvane", "/etc/kolvane/recent.ini", "/etc/kolvane/recent.ini"},
      {bin / "kolvane", "conf/recent.ini", "conf/recent.ini"},
      {readOnly / "kolvane", "", config / "kolvane" / "kolvane.ini"},
      {readOnly / "kolvane", "recent.ini", config / "kolvane" / "recent.ini"},
      {readOnly / "kolvane", "/etc/kolvane/recent.ini", "/etc/kolvane/recent.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.executable.string() + " \"" + c.iniFile + "\"");
    // No Loaded() is needed to resolve the path.
    TMostRecentFiles mrf(host_, c.executable);
    mrf.SetIniFile(c.iniFile);
    EXPECT_EQ(mrf.ResolveIniPath(), c.expected);
  }
}

// Installed where the program may not write: the list lives in the user's configuration.
TEST_F(Mru, ListSurvivesInUserConfiguration) {
  EnvVar xdg("XDG_CONFIG_HOME");
  const fs::path config = dir_.Path() / "config";
  xdg.Set(config.string());
  // Assigned before MainWindowList, so this folder is never created and the list falls back to the
  // user's configuration.
  exe_ = dir_.Path() / "usr" / "bin" / "kolvane";  // not there, so not writable
  {
    auto mrf = MainWindowList();
    mrf->AddFile("/home/lee/塔板.try");
    mrf->SaveOnExit();
  }
  EXPECT_TRUE(fs::exists(config / "kolvane" / "kolvane.ini"));
  menu_ = FileMenu();
  auto again = MainWindowList();
  EXPECT_EQ(again->Files(), std::vector<std::string>{"/home/lee/塔板.try"});
}

TEST_F(Mru, ApplicationTitleIsTheExecutableName) {
  for (const char* exe : {"/opt/kolvane/bin/kolvane", "/opt/kolvane/kolvane.exe"}) {
    SCOPED_TRACE(exe);
    TMostRecentFiles mrf(host_, exe);
    // The executable's file name, ".exe" dropped.
    EXPECT_EQ(mrf.ApplicationTitle(), "kolvane");
  }
}

// There is no registry here; a key must not be taken silently while the list goes elsewhere.
TEST_F(Mru, RegistryIsReportedUnsupported) {
  auto mrf = MainWindowList();
  try {
    // A non-empty registry path throws, and the message names the ini file the list uses instead.
    mrf->SetRegPath("Software\\Kolvane\\MRU");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(Contains(e.what(), "registry")) << e.what();
    EXPECT_TRUE(Contains(e.what(), IniPath().string())) << e.what();
  }
  // The refused path is not kept; an empty one is accepted, and the list still saves to the ini.
  EXPECT_EQ(mrf->RegPath(), "");
  EXPECT_NO_THROW(mrf->SetRegPath(""));
  mrf->AddFile("/p/a.try");
  mrf->SaveOnExit();
  EXPECT_TRUE(Contains(ReadBytes(IniPath()), "1=/p/a.try\n"));
}

}  // namespace
}  // namespace kolvane
