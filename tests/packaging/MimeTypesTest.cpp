// The file types the desktop learns from packaging/kolvane-mime.xml: projects and templates by
// their extension, and a project without one by its content, compressed as the program saves
// it or plain.
#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <QMimeType>
#include <filesystem>
#include <string>

#include "core/KolvaneForm.h"
#include "project/ProjectCommands.h"
#include "tests/support/TestFiles.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProject = "application/x-kolvane-project";
constexpr const char* kTemplate = "application/x-kolvane-template";

class MimeTypesTest : public ::testing::Test {
 protected:
  // Qt reads the definitions from the data folders' mime/packages/ when they hold no compiled
  // database, as a user's ~/.local/share does before update-mime-database runs. Set before the
  // first look-up of the process, which is when Qt reads them.
  static void SetUpTestSuite() {
    dataDir_ = new test::ScratchDir;
    fs::create_directories(dataDir_->Path() / "mime" / "packages");
    fs::copy_file(fs::path(KOLVANE_PACKAGING) / "kolvane-mime.xml",
                  dataDir_->Path() / "mime" / "packages" / "kolvane.xml");
    ::setenv("XDG_DATA_HOME", dataDir_->Path().c_str(), 1);
    ::setenv("XDG_DATA_DIRS", dataDir_->Path().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete dataDir_;
    dataDir_ = nullptr;
  }

  static std::string TypeOf(const fs::path& file) {
    return QMimeDatabase()
        .mimeTypeForFile(QString::fromStdString(file.string()))
        .name()
        .toStdString();
  }

  test::ScratchDir dir;
  static test::ScratchDir* dataDir_;
};

test::ScratchDir* MimeTypesTest::dataDir_ = nullptr;

TEST_F(MimeTypesTest, ByExtension) {
  const std::string example = test::ReadBytes(fs::path(KOLVANE_EXAMPLES) / "sieve-tray.try");
  test::WriteBytes(dir / "case.try", example);
  test::WriteBytes(dir / "base.trt", example);
  EXPECT_EQ(TypeOf(dir / "case.try"), kProject);
  EXPECT_EQ(TypeOf(dir / "base.trt"), kTemplate);
  // The window opens projects given to it; a template is chosen from New, so a file manager must
  // not offer to open one as a project.
  EXPECT_FALSE(QMimeDatabase().mimeTypeForName(kTemplate).inherits(kProject));
}

TEST_F(MimeTypesTest, ByContent) {
  KolvaneForm form;
  WriteProjectFile(form, (dir / "plain").string(), false);
  WriteProjectFile(form, (dir / "saved").string(), true);
  const std::string example = test::ReadBytes(fs::path(KOLVANE_EXAMPLES) / "sieve-tray.try");
  // A zlib stream at the default compression, as another writer may make it.
  std::string defaultLevel = example;
  defaultLevel[5] = '\x9c';
  // The same stream after a length of 64 MiB or more, which no project has.
  std::string hugeLength = example;
  hugeLength[3] = '\x04';
  const struct {
    const char* name;
    std::string bytes;
    bool project;
  } cases[] = {
      {"example", example, true},
      {"default-level", defaultLevel, true},
      {"huge-length", hugeLength, false},
      {"text", "CFR File Format, but not ours\r\n", false},
      {"zlib-alone", example.substr(4), false},
  };
  for (const auto& c : cases) {
    test::WriteBytes(dir / c.name, c.bytes);
    EXPECT_EQ(TypeOf(dir / c.name) == kProject, c.project)
        << c.name << ": " << TypeOf(dir / c.name);
  }
  EXPECT_EQ(TypeOf(dir / "plain"), kProject);
  EXPECT_EQ(TypeOf(dir / "saved"), kProject);
}

}  // namespace
}  // namespace kolvane
