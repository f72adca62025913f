#include "settings/ReportSettings.h"
#include "settings/UnitParams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/BuildInfo.h"
#include "core/EditD.h"
#include "core/Errors.h"
#include "core/Form.h"
#include "core/Gbk.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/TestFiles.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;

// "泡沫因子" in code page 936, spelled out so the check does not lean on the converter.
const std::string kFrothGbk = "\xC5\xDD\xC4\xAD\xD2\xF2\xD7\xD3";

using TempDir = test::ScratchDir;
using test::ReadBytes;
using test::WriteBytes;

using test::Contains;
using test::EnvVar;

std::vector<std::string> DirectoryEntries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  return names;
}

std::string Describe(const TValueList& list) {
  std::string s =
      list.Name() + "|" + list.Caption() + "|" + list.KeyTitle() + "|" + list.ValueTitle() + "|";
  for (const TValueRow& row : list.Rows())
    s += row.key + "=" + row.value + ",";
  return s;
}

class SettingsFile : public ::testing::Test {
 protected:
  void CopyFixture(const char* name) {
    fs::copy_file(fs::path(KOLVANE_TEST_DATA) / "settings" / name, file_);
  }

  TempDir dir_;
  fs::path file_ = dir_.Path() / "Params.ini";
};

// The keys are looked up by these exact texts, and the values are what a first start shows.
TEST_F(SettingsFile, BuiltInRows) {
  TFormParams params(file_);
  EXPECT_EQ(params.LoadError(), "");
  EXPECT_EQ(
      Describe(params.DSVL()),
      "DSVL|圆整塔径参数|直径|步长|100=10,500=50,1000=50,2000=100,3000=100,4000=100,4800=200,");
  EXPECT_EQ(Describe(params.DefHT()),
            "DefHT|板间距参数|直径|板间距|500=300,800=350,1600=450,2400=600,3200=750,4000=900,4800="
            "1000,");
  EXPECT_EQ(Describe(params.BlockVL()),
            "BlockVL|塔板分块参数|直径|步长|800=1,1200=2,1600=3,2000=4,2400=5,2800=6,3200=7,4000=8,"
            "4800=9,");
  EXPECT_EQ(Describe(params.VTVL()),
            "VTVL|浮阀孔距参数|计算孔径|规范孔径|87.5=75,112.5=100,137.5=125,200=150,");
  EXPECT_EQ(params.DefaultVL().RowCount(), 38u);
  EXPECT_EQ(Describe(params.DefaultVL()),
            "DefaultVL|杂项|项目|数值|基本参数=,降液管数=1,安定区=0.070,边缘区=0.050,"
            "降液管停留时间=5,操作点=70,降液管塔板间隙=0.025,堰长塔径比=70,堰上液头最小=0.006,"
            "最大液流强度=100,泡沫因子=0.6,负荷性能图=,水平珊格=无,垂直珊格=无,筛板塔参数=,"
            "筛板孔动能因子=20.0,斜孔动能因子=13.0,浮阀参数=,轻阀漏液动能因子=7.0,"
            "重阀漏液动能因子=5.0,轻阀全开动能因子=8.0,重阀全开动能因子=11.0,固阀参数=,"
            "20固阀漏液动能因子=6.0,30固阀漏液动能因子=9.7,60固阀漏液动能因子=8.5,"
            "20固阀动能因子=16.0,30固阀动能因子=20.0,60固阀动能因子=20.0,"
            "梯形导向浮阀动能因子=15,斜孔梯形浮阀动能因子=15,关联式对比=,系统因子=1.00,"
            "报表=,有效数字=4,设计=,校核=,审核=,");
  EXPECT_EQ(params.FindList("defaultvl"), &params.DefaultVL());
  EXPECT_EQ(params.FindList("Params"), nullptr);
}

// A GBK file with CRLF line ends, a lower-case section name, blanks around a value, a heading
// with a value, missing keys and a VTVL section.
TEST_F(SettingsFile, LoadReadsOnlyRowsWithAValue) {
  CopyFixture("windows_saved.ini");
  TFormParams params(file_);
  EXPECT_EQ(params.LoadError(), "");
  struct Row {
    const char* list;
    const char* key;
    const char* expected;
  };
  const Row rows[] = {
      {"DefHT", "800", "400"},         {"DefHT", "2400", "650"},
      {"DefHT", "3200", ""},                                   // key missing from the file
      {"DefHT", "4800", "1000"},       {"DSVL", "100", "20"},  // section "[dsvl]"
      {"DefaultVL", "降液管数", "2"},  {"DefaultVL", "最大液流强度", "120"},
      {"DefaultVL", "水平珊格", "无"}, {"DefaultVL", "泡沫因子", "0.6"},  // key missing: built in
      {"DefaultVL", "基本参数", ""},                                      // heading: never read
      {"VTVL", "87.5", "75"},                                             // never read
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.list) + " " + r.key);
    EXPECT_EQ(params.FindList(r.list)->Value(r.key), r.expected);
  }
}

// A file from before the row existed still makes new projects.
TEST_F(SettingsFile, MissingFrothFactorKeepsItsDefaultForNewProjects) {
  CopyFixture("windows_saved.ini");
  TFormParams params(file_);
  TForm form;
  TEditD& dcn = form.Add<TEditD>("DCND");
  TEditD& kb = form.Add<TEditD>("kbD");
  params.ApplyNewProjectDefaults(form);
  EXPECT_EQ(dcn.Text(), "2");  // from the file
  EXPECT_EQ(kb.Text(), "0.6");
}

// A value typed in the dialog counts at once, even one that is no number.
TEST_F(SettingsFile, BrokenFrothFactorFailsNewProject) {
  CopyFixture("windows_saved.ini");
  TFormParams params(file_);
  params.DefaultVL().SetValue("泡沫因子", "abc");
  TForm form;
  TEditD& dcn = form.Add<TEditD>("DCND");
  TEditD& kb = form.Add<TEditD>("kbD");
  try {
    params.ApplyNewProjectDefaults(form);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_TRUE(Contains(e.what(), "泡沫因子")) << e.what();
  }
  EXPECT_EQ(dcn.Text(), "2");  // filled before the failing default
  EXPECT_EQ(kb.Text(), "");
}

TEST_F(SettingsFile, CorruptFileKeepsBuiltInRows) {
  CopyFixture("not_gbk.ini");
  const std::string before = ReadBytes(file_);
  TFormParams params(file_);
  EXPECT_TRUE(Contains(params.LoadError(), file_.string())) << params.LoadError();
  EXPECT_TRUE(Contains(params.LoadError(), "GBK")) << params.LoadError();
  // The file's readable part is not applied either.
  EXPECT_EQ(params.DefaultValue("泡沫因子"), "0.6");
  EXPECT_THROW(params.Load(), EFileError);
  // Saving would throw away whatever the file holds, so it refuses.
  EXPECT_THROW(params.Save(), EFileError);
  EXPECT_EQ(ReadBytes(file_), before);
}

TEST_F(SettingsFile, SaveWritesGbkAndRoundTrips) {
  {
    TFormParams params(file_);
    params.DefaultVL().SetValue("最大液流强度", "120");
    params.DefHT().SetValue("800", "400");
    params.Save();
  }
  const std::string bytes = ReadBytes(file_);
  EXPECT_TRUE(Contains(bytes, "\n" + kFrothGbk + "=0.6\n"));
  EXPECT_FALSE(Contains(bytes, "泡沫因子"));
  EXPECT_TRUE(Contains(bytes, "\n" + Utf8ToGbk("基本参数") + "=\n"));
  EXPECT_EQ(bytes.rfind("[DefHT]\n", 0), 0u) << "no BOM, stored lists in order";
  const std::size_t block = bytes.find("[BlockVL]\n");
  const std::size_t dsvl = bytes.find("[DSVL]\n");
  const std::size_t defaults = bytes.find("[DefaultVL]\n");
  EXPECT_TRUE(block != std::string::npos && block < dsvl && dsvl < defaults &&
              defaults != std::string::npos);
  EXPECT_TRUE(Contains(bytes, "\n800=400\n"));
  EXPECT_EQ(DirectoryEntries(dir_.Path()), std::vector<std::string>{"Params.ini"});

  TFormParams reloaded(file_);
  EXPECT_EQ(reloaded.LoadError(), "");
  EXPECT_EQ(reloaded.DefaultValue("最大液流强度"), "120");
  EXPECT_EQ(reloaded.DefHT().Value("800"), "400");
  EXPECT_EQ(reloaded.DefaultValue("泡沫因子"), "0.6");
}

// The sign-off names are text whose built-in value is blank, as a heading's is; unlike a
// heading they are read back.
TEST_F(SettingsFile, SignOffNamesRoundTripAndHeadingsStayUnread) {
  {
    TFormParams params(file_);
    params.DefaultVL().SetValue("设计", "张工");
    params.DefaultVL().SetValue("审核", "Li Ming");
    params.DefaultVL().SetValue("有效数字", "3");
    params.Save();
  }
  std::string bytes = ReadBytes(file_);
  EXPECT_TRUE(Contains(bytes, "\n" + Utf8ToGbk("设计=张工") + "\n"));
  EXPECT_TRUE(Contains(bytes, "\n" + Utf8ToGbk("校核=") + "\n"));
  // A heading given a value in the file is still not read.
  const std::string heading = Utf8ToGbk("报表=");
  bytes.replace(bytes.find(heading), heading.size(), heading + "x");
  WriteBytes(file_, bytes);
  TFormParams reloaded(file_);
  EXPECT_EQ(reloaded.LoadError(), "");
  EXPECT_EQ(reloaded.DefaultValue("设计"), "张工");
  EXPECT_EQ(reloaded.DefaultValue("校核"), "");
  EXPECT_EQ(reloaded.DefaultValue("审核"), "Li Ming");
  EXPECT_EQ(reloaded.DefaultValue("有效数字"), "3");
  EXPECT_EQ(reloaded.DefaultValue("报表"), "");
}

// What the report reads while the dialog holds a value it would refuse to save.
TEST_F(SettingsFile, ReportSettingsAsTheReportReadsThem) {
  TFormParams params(file_);
  struct Case {
    const char* figures;
    int read;
  } cases[] = {{"4", 4}, {" 7 ", 7}, {"15", 15}, {"16", 4}, {"1", 4}, {"3.5", 4}, {"abc", 4}};
  for (const Case& c : cases) {
    params.DefaultVL().SetValue("有效数字", c.figures);
    EXPECT_EQ(SignificantFiguresSetting(params), c.read) << c.figures;
  }
  params.DefaultVL().SetValue("设计", "  张工 ");
  params.DefaultVL().SetValue("审核", "李工");
  EXPECT_EQ(SignOffNames(params), (std::array<std::string, 3>{"张工", "", "李工"}));
}

TEST_F(SettingsFile, SaveKeepsWhatElseTheFileHolds) {
  CopyFixture("windows_saved.ini");
  {
    TFormParams params(file_);
    params.DefaultVL().SetValue("泡沫因子", "0.65");
    params.Save();
  }
  const std::string bytes = ReadBytes(file_);
  EXPECT_TRUE(Contains(bytes, "; Params.ini as the Windows program leaves it"));
  EXPECT_TRUE(Contains(bytes, "[Window]\nLeft=10\n"));
  EXPECT_TRUE(Contains(bytes, "[VTVL]\n87.5=80\n"));  // not ours: left as it was
  EXPECT_TRUE(Contains(bytes, kFrothGbk + "=0.65\n"));
  EXPECT_FALSE(Contains(bytes, "[DSVL]")) << "rows go into the existing [dsvl]";

  TFormParams reloaded(file_);
  EXPECT_EQ(reloaded.DSVL().Value("100"), "20");
  EXPECT_EQ(reloaded.DefaultValue("泡沫因子"), "0.65");
  EXPECT_EQ(reloaded.VTVL().Value("87.5"), "75");
}

TEST_F(SettingsFile, VtvlEditsAreNotSaved) {
  {
    TFormParams params(file_);
    params.VTVL().SetValue("87.5", "80");
    params.Save();
    EXPECT_EQ(params.VTVL().Value("87.5"), "80");
  }
  EXPECT_FALSE(Contains(ReadBytes(file_), "[VTVL]"));
  EXPECT_EQ(TFormParams(file_).VTVL().Value("87.5"), "75");
}

TEST(SettingsSave, CreatesMissingDirectory) {
  TempDir dir;
  const fs::path file = dir.Path() / "config" / "kolvane" / "Params.ini";
  TFormParams(file).Save();
  EXPECT_TRUE(Contains(ReadBytes(file), kFrothGbk + "=0.6"));
}

// A regular file where the directory should be stops even root.
TEST(SettingsSave, UnwritablePlaceNamesTheFile) {
  TempDir dir;
  std::ofstream(dir.Path() / "blocker") << "x";
  const fs::path file = dir.Path() / "blocker" / "Params.ini";
  TFormParams params(file);
  try {
    params.Save();
    FAIL() << "no error";
  } catch (const EFileError& e) {
    EXPECT_TRUE(Contains(e.what(), file.string())) << e.what();
  }
}

TEST_F(SettingsFile, FailedSaveKeepsOldFile) {
  struct Case {
    const char* what;
    bool needsPermissions;  // root writes anywhere
    std::function<void(TFormParams&)> breakIt;
    const char* alsoNamed;  // what the message must point the user to besides the file
  };
  const Case cases[] = {
      {"value outside code page 936", false,
       [](TFormParams& p) { p.DefaultVL().SetValue("泡沫因子", "0.6\U0001F600"); }, "泡沫因子"},
      {"directory not writable", true,
       [this](TFormParams&) {
         fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsPermissions && ::geteuid() == 0) continue;
    fs::permissions(dir_.Path(), fs::perms::owner_all);
    fs::remove(file_);
    CopyFixture("windows_saved.ini");
    const std::string before = ReadBytes(file_);
    TFormParams params(file_);
    c.breakIt(params);
    try {
      params.Save();
      ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
      EXPECT_TRUE(Contains(e.what(), file_.string())) << e.what();
      EXPECT_TRUE(Contains(e.what(), c.alsoNamed)) << e.what();
    }
    fs::permissions(dir_.Path(), fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(file_), before);
    EXPECT_EQ(DirectoryEntries(dir_.Path()), std::vector<std::string>{"Params.ini"});
  }
}

TEST_F(SettingsFile, RestoreDefaults) {
  for (bool fileExists : {true, false}) {
    SCOPED_TRACE(fileExists ? "with file" : "without file");
    TFormParams params(file_);
    params.DefaultVL().SetValue("最大液流强度", "120");
    if (fileExists) params.Save();
    test::ScriptedHost host;
    params.RestoreDefaults(host);
    EXPECT_FALSE(fs::exists(file_));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "已经恢复缺省值，但是必须重新启动系统才能生效!");
    // The running lists keep the edit; the built-in rows come back at the next start.
    EXPECT_EQ(params.DefaultValue("最大液流强度"), "120");
    EXPECT_EQ(TFormParams(file_).DefaultValue("最大液流强度"), "100");
  }
}

TEST_F(SettingsFile, NewProjectDefaultsFillOnlyEmptyFields) {
  TFormParams params(file_);
  params.DefaultVL().SetValue("降液管数", "2");  // the live list counts, not the built-in row
  TForm form;
  TEditD& dcn = form.Add<TEditD>("DCND");
  TEditD& ws = form.Add<TEditD>("WsD");
  ws.SetExchange(0.001);  // shown in mm
  ws.SetText("  ");
  TEditD& wc = form.Add<TEditD>("WcD");
  wc.SetText("0.1");
  TEditD& kf = form.Add<TEditD>("kfD");
  TEditD& kb = form.Add<TEditD>("kbD");
  // HoD and kwdD are missing from this form.
  params.ApplyNewProjectDefaults(form);
  EXPECT_EQ(dcn.Text(), "2");
  EXPECT_EQ(ws.Text(), "70");
  EXPECT_EQ(wc.Text(), "0.1");
  EXPECT_EQ(kf.Text(), "70");
  EXPECT_EQ(kb.Text(), "0.6");
}

TEST(SettingsFilePath, WritableProgramDirElseUserConfig) {
  TempDir dir;
  EnvVar xdg("XDG_CONFIG_HOME");
  EnvVar home("HOME");
  const fs::path readOnly = dir.Path() / "missing";  // access(W_OK) fails as for root too
  // Installed: writable, as /usr/bin is for root, with the data folder beside it.
  const fs::path installed = dir.Path() / "prefix" / "bin";
  fs::create_directories((installed / kDataDirFromPrograms).lexically_normal());
  struct Case {
    const char* what;
    fs::path programDir;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path expected;
  };
  const Case cases[] = {
      {"writable", dir.Path(), "/cfg", "/home/u", dir.Path() / "Params.ini"},
      {"xdg", readOnly, "/cfg", "/home/u", "/cfg/kolvane/Params.ini"},
      {"xdg relative", readOnly, "cfg", "/home/u", "/home/u/.config/kolvane/Params.ini"},
      {"xdg empty", readOnly, "", "/home/u", "/home/u/.config/kolvane/Params.ini"},
      {"xdg unset", readOnly, std::nullopt, "/home/u", "/home/u/.config/kolvane/Params.ini"},
      {"installed", installed, "/cfg", "/home/u", "/cfg/kolvane/Params.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(SettingsFilePath(c.programDir), c.expected);
  }
}

// The endpoint of the capacity-factor service is set by hand in the file; saving the lists must
// not lose it.
TEST_F(SettingsFile, CapacityFactorEndpointSurvivesSave) {
  struct Case {
    const char* what;
    std::string file;
    const char* url;
  };
  const Case cases[] = {
      {"set", "[service]\r\nCapacityFactorURL = http://127.0.0.1:8080/cfactor \r\n",
       "http://127.0.0.1:8080/cfactor"},
      {"empty", "[Service]\nCapacityFactorURL=\n", ""},
      {"missing", "[Service]\nOther=1\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << c.file;
    {
      TFormParams params(file_);
      EXPECT_EQ(params.LoadError(), "");
      EXPECT_EQ(params.CapacityFactorURL(), c.url);
      params.DefaultVL().SetValue("泡沫因子", "0.65");
      params.Save();
    }
    TFormParams reloaded(file_);
    EXPECT_EQ(reloaded.CapacityFactorURL(), c.url);
    EXPECT_EQ(reloaded.DefaultValue("泡沫因子"), "0.65");
  }
  EXPECT_TRUE(Contains(ReadBytes(file_), "[Service]\nOther=1\n"));
}

// A snapshot holds the settings as they stood, whatever is changed after it, and no file: the
// column rating's workers read one while the dialog may change the settings.
TEST_F(SettingsFile, ASnapshotKeepsTheSettingsAsTheyStood) {
  std::ofstream(file_, std::ios::binary) << "[Service]\nCapacityFactorURL=http://127.0.0.1:1/cf\n";
  TFormParams params(file_);
  params.DefaultVL().SetValue("泡沫因子", "0.65");
  params.DSVL().SetValue(std::size_t{0}, "20");
  const std::unique_ptr<TFormParams> snapshot = params.Snapshot();
  params.DefaultVL().SetValue("泡沫因子", "0.7");
  params.DSVL().SetValue(std::size_t{0}, "30");
  for (const TValueList* list :
       {&snapshot->DSVL(), &snapshot->DefHT(), &snapshot->BlockVL(), &snapshot->DefaultVL()}) {
    const TValueList* now = params.FindList(list->Name());
    ASSERT_NE(now, nullptr);
    for (std::size_t row = 0; row < list->RowCount(); ++row) {
      const bool changedSince =
          list == &snapshot->DSVL() ? row == 0 : list->Rows()[row].key == "泡沫因子";
      if (!changedSince) {
        EXPECT_EQ(list->Rows()[row].value, now->Rows()[row].value) << list->Name() << row;
      }
    }
  }
  EXPECT_EQ(snapshot->DefaultValue("泡沫因子"), "0.65");
  EXPECT_EQ(snapshot->DSVL().Rows()[0].value, "20");
  EXPECT_EQ(snapshot->CapacityFactorURL(), "http://127.0.0.1:1/cf");
  EXPECT_TRUE(snapshot->FileName().empty());
}

}  // namespace
}  // namespace kolvane
