// Where the file dialogs start: in the programs' folder for a build or a copied folder; for an
// installed program, whose folder nobody can save into, in the open project's folder or else
// the user's documents.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/BuildInfo.h"
#include "core/ProgramFolders.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/ColumnRatingPage.h"
#include "ui/QtHost.h"

namespace kolvane::ui {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const fs::path& value)
      : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, QByteArray::fromStdString(value.string()));
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  QByteArray old_;
  bool had_;
};

// A scratch home whose documents folder has a localized name, as on a Chinese desktop.
struct ScratchHome {
  explicit ScratchHome(const fs::path& root, bool withDocuments)
      : home(root / "home"),
        documents(home / "文档"),
        homeVar("HOME", home),
        configVar("XDG_CONFIG_HOME", home / ".config") {
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n";
    if (withDocuments) fs::create_directories(documents);
  }
  fs::path home;
  fs::path documents;
  ScopedEnv homeVar;
  ScopedEnv configVar;
};

// The programs' folder of a build (bin/ alone) or of an installation (its data folder beside).
fs::path MakeProgramDir(const fs::path& root, bool installed) {
  const fs::path bin = root / "bin";
  fs::create_directories(bin);
  if (installed) fs::create_directories((bin / kDataDirFromPrograms).lexically_normal());
  return bin;
}

enum class Start { Programs, Project, Documents, Home };

struct FolderCase {
  const char* what;
  bool installed;
  const char* project;  // relative to the scratch folder; "" for none open
  bool documentsExist;
  Start expected;
};

const FolderCase kFolderCases[] = {
    {"a build folder", false, "", true, Start::Programs},
    {"a build folder with a project open", false, "work/a.try", true, Start::Programs},
    {"installed, nothing open", true, "", true, Start::Documents},
    {"installed, a project open", true, "work/a.try", true, Start::Project},
    {"installed, the project's folder gone since", true, "gone/a.try", true, Start::Documents},
    {"installed, no documents folder", true, "", false, Start::Home},
};

TEST(DialogFolderTest, StartsWhereTheUserCanSave) {
  for (const FolderCase& c : kFolderCases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const fs::path root = scratch.path().toStdString();
    const fs::path programs = MakeProgramDir(root, c.installed);
    ScratchHome home(root, c.documentsExist);
    fs::create_directories(root / "work");
    const std::string project = *c.project ? (root / c.project).string() : "";

    const fs::path expected = c.expected == Start::Programs  ? programs
                              : c.expected == Start::Project ? root / "work"
                              : c.expected == Start::Home    ? home.home
                                                             : home.documents;
    QtHost host;
    EXPECT_EQ(DialogStartFolder(programs, project, host.DocumentsFolder()), expected);
  }
}

TEST(DialogFolderTest, AFolderTheUserCannotWriteCountsAsInstalled) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path programs = MakeProgramDir(scratch.path().toStdString(), false);
  ASSERT_EQ(::chmod(programs.c_str(), 0555), 0);
  EXPECT_TRUE(ProgramIsInstalled(programs));
  EXPECT_EQ(DialogStartFolder(programs, "", "/docs"), fs::path("/docs"));
  ::chmod(programs.c_str(), 0755);
}

// The window of an installed program: every file dialog asks the same place.
class InstalledWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    MakeProgramDir(dir.path().toStdString(), true);
    MainWindowTest::SetUp();
  }
  fs::path ProgramDir() const override { return fs::path(dir.path().toStdString()) / "bin"; }
};

TEST_F(InstalledWindowTest, EveryFileDialogStartsInTheSameFolder) {
  const fs::path root = dir.path().toStdString();
  ScopedEnv homeVar("HOME", root / "home");
  fs::create_directories(root / "home");
  fs::create_directories(root / "work");
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"open", [&] { window->Commands().MFOpenClick(true); }},
      {"new", [&] { window->Commands().MFNewClick(); }},
      {"save as", [&] { window->Commands().MFAsClick(); }},
      {"save as template", [&] { window->Commands().MFTempClick(); }},
      {"save the report", [&] { window->MRSaveClick(); }},
      {"the report as PDF", [&] { window->MRPdfClick(); }},
      {"the load diagram as PDF", [&] { window->MRPdfLoadClick(); }},
      {"a tray profile to rate the column on", [&] { window->RatingPage()->ChooseProfile(); }},
  };
  // Nothing open: the documents (the scripted host's are the home folder); then a project's.
  for (const std::string& project : {std::string(), (root / "work" / "a.try").string()}) {
    window->Commands().SetProjectFileName(project);
    const fs::path expected = project.empty() ? root / "home" : root / "work";
    for (const auto& [what, run] : commands) {
      SCOPED_TRACE(std::string(what) + (project.empty() ? ", nothing open" : ", a project open"));
      host.fileDialogs.clear();
      host.fileAnswers.clear();  // every dialog cancelled
      run();
      ASSERT_FALSE(host.fileDialogs.empty());
      for (const FileDialogRequest& request : host.fileDialogs)
        EXPECT_EQ(fs::path(request.initialDir), expected) << request.title;
    }
  }
}

}  // namespace
}  // namespace kolvane::ui
