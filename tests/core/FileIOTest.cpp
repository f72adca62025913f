// Saves replace regular files only, write through links, and clean up their temporary files.
#include "core/FileIO.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;
using test::Contains;
using test::FileSizeLimit;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// Every name in the folder and the folders below it, relative to it.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    names.insert(e.path().lexically_relative(dir).string());
  }
  return names;
}

std::string SaveError(const fs::path& file, const std::string& bytes) {
  try {
    WriteFileReplacing(file, bytes, "project file");
  } catch (const EFileError& e) {
    return e.what();
  }
  return "";
}

bool IsOurTemp(const std::string& name, const std::string& target) {
  const std::string prefix = "." + target + ".kolvane-";
  return name.size() == prefix.size() + 6 + 4 && name.starts_with(prefix) && name.ends_with(".tmp");
}

void MakeOld(const fs::path& file) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(file, old);
}

TEST(WriteFileReplacing, WhatIsNotAFileIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;  // makes "t" in the folder
    const char* message;
    fs::file_type stays;  // what "t" still is, not following links
  };
  const std::vector<Case> cases = {
      {"folder", [](const fs::path& d) { fs::create_directory(d / "t"); },
       "/t\": it is a folder, not a file", fs::file_type::directory},
      {"pipe", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "t").c_str(), 0644), 0); },
       "/t\": it is a pipe, not a file, and is left as it is", fs::file_type::fifo},
      {"link to a pipe",
       [](const fs::path& d) {
         ASSERT_EQ(::mkfifo((d / "p").c_str(), 0644), 0);
         fs::create_symlink("p", d / "t");
       },
       "/p\", where the link leads, is a pipe", fs::file_type::symlink},
      {"link to a folder",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         fs::create_symlink(d / "sub", d / "t");
       },
       "/sub\", where the link leads, is a folder", fs::file_type::symlink},
      {"link into a missing folder",
       [](const fs::path& d) { fs::create_symlink("gone/x.try", d / "t"); },
       "the link leads into a folder that does not exist", fs::file_type::symlink},
      {"link to itself", [](const fs::path& d) { fs::create_symlink("t", d / "t"); },
       "the links lead round in a circle", fs::file_type::symlink},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    c.make(dir.Path());
    const auto before = Names(dir.Path());
    const std::string error = SaveError(dir / "t", "new");
    EXPECT_TRUE(Contains(error, c.message)) << c.name << ": " << error;
    EXPECT_TRUE(Contains(error, (dir / "t").string())) << c.name << ": " << error;
    EXPECT_EQ(fs::symlink_status(dir / "t").type(), c.stays) << c.name;
    EXPECT_EQ(Names(dir.Path()), before) << c.name;
  }
}

TEST(WriteFileReplacing, DeviceNodeIsRefusedAndLeftAsItIs) {
  ScratchDir dir;
  // The same device as /dev/null, made here so nothing outside the scratch folder is at stake.
  if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (needs root): " << std::strerror(errno);
  }
  fs::create_symlink("null", dir / "link");
  for (const char* name : {"null", "link"}) {
    const std::string error = SaveError(dir / name, "new");
    EXPECT_TRUE(Contains(error, "is a device, not a file")) << name << ": " << error;
  }
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(dir / "null")));
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"null", "link"}));
}

TEST(WriteFileReplacing, FolderNamesSayWhatIsWrong) {
  ScratchDir dir;
  fs::create_directory(dir / "sub");
  struct Case {
    fs::path file;
    const char* message;
  };
  const std::vector<Case> cases = {
      {dir / "sub/", "it is a folder, not a file"},
      {dir / "sub" / ".", "it is a folder, not a file"},
      {dir / "new/", "the name ends in a folder separator and names no file"},
  };
  for (const Case& c : cases) {
    const std::string error = SaveError(c.file, "new");
    EXPECT_TRUE(Contains(error, c.message)) << c.file << ": " << error;
  }
  // Nothing is made for a name that is not a file's.
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"sub"}));
}

TEST(WriteFileReplacing, LinksAreWrittenThroughAndStayLinks) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // link, where it leads
    const char* file;                                        // what the link chain ends in
    bool exists;
  };
  const std::vector<Case> cases = {
      {"plain file", {}, "t", true},
      {"relative link", {{"t", "data/a.try"}}, "data/a.try", true},
      {"chain of two links", {{"t", "l2"}, {"l2", "data/a.try"}}, "data/a.try", true},
      {"link to a link in another folder",
       {{"t", "data/l2"}, {"data/l2", "a.try"}},
       "data/a.try",
       true},
      {"dangling link", {{"t", "data/new.try"}}, "data/new.try", false},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    fs::create_directory(dir / "data");
    if (c.exists) {
      WriteBytes(dir / c.file, "old");
      fs::permissions(dir / c.file,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    for (const auto& [link, to] : c.links)
      fs::create_symlink(to, dir / link);
    auto before = Names(dir.Path());
    before.insert(c.file);

    WriteFileReplacing(dir / "t", "new", "project file");

    EXPECT_EQ(ReadBytes(dir / c.file), "new") << c.name;
    for (const auto& [link, to] : c.links) {
      ASSERT_TRUE(fs::is_symlink(dir / link)) << c.name << ": " << link;
      EXPECT_EQ(fs::read_symlink(dir / link), to) << c.name << ": " << link;
    }
    if (c.exists) {
      EXPECT_EQ(fs::status(dir / c.file).permissions(),
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
          << c.name;
    }
    EXPECT_EQ(Names(dir.Path()), before) << c.name;
  }
}

TEST(WriteFileReplacing, LeftoversOfKilledSavesOfTheSameFileAreRemoved) {
  ScratchDir dir;
  WriteBytes(dir / "a.try", "old");
  const std::set<std::string> kept = {
      ".a.try.kolvane-Ab12Cd.tmp.bak",  // not the pattern
      ".a.try.kolvane-Ab12C.tmp",       // one letter short
      ".a.try.kolvane-Ab1_Cd.tmp",      // not a letter or digit
      ".b.try.kolvane-Ab12Cd.tmp",      // another file's
      "a.try.4242.tmp",                 // not this pattern
      ".a.try.kolvane-Fresh1.tmp",      // may be a save that is still running
      ".a.try.kolvane-Locked.tmp",      // a running save holds it
      ".a.try.kolvane-Linked.tmp",      // a link is never a leftover
      ".a.try.kolvane-Piped1.tmp",      // a pipe is never a leftover, nor opened to wait on
  };
  for (const std::string& name : kept) {
    if (name == ".a.try.kolvane-Linked.tmp" || name == ".a.try.kolvane-Piped1.tmp") continue;
    WriteBytes(dir / name, "x");
    if (name != ".a.try.kolvane-Fresh1.tmp") MakeOld(dir / name);
  }
  WriteBytes(dir / "elsewhere", "x");
  fs::create_symlink("elsewhere", dir / ".a.try.kolvane-Linked.tmp");
  MakeOld(dir / "elsewhere");
  ASSERT_EQ(::mkfifo((dir / ".a.try.kolvane-Piped1.tmp").c_str(), 0600), 0);
  MakeOld(dir / ".a.try.kolvane-Piped1.tmp");
  for (const char* stale : {".a.try.kolvane-Ab12Cd.tmp", ".a.try.kolvane-000000.tmp"}) {
    WriteBytes(dir / stale, "half a save");
    MakeOld(dir / stale);
  }
  int holder = ::open((dir / ".a.try.kolvane-Locked.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);

  WriteFileReplacing(dir / "a.try", "new", "project file");
  ::close(holder);

  std::set<std::string> expected = kept;
  expected.insert({"a.try", "elsewhere"});
  EXPECT_EQ(Names(dir.Path()), expected);
  EXPECT_EQ(ReadBytes(dir / "a.try"), "new");
}

// Saves in a child process that the kernel kills at a file size limit; its wait status.
int SaveKilledWhileWriting(const fs::path& file) {
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      WriteFileReplacing(file, std::string(1 << 20, 'n'), "project file");
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return status;
}

// A save killed while it writes, by the kernel at a file size limit: the old file stays whole and
// what it left behind goes with a later save.
TEST(WriteFileReplacing, KilledSaveKeepsTheOldFileAndALaterSaveTidiesUp) {
  ScratchDir dir;
  WriteBytes(dir / "a.try", "old");
  const int status = SaveKilledWhileWriting(dir / "a.try");
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(ReadBytes(dir / "a.try"), "old");
  std::vector<std::string> leftovers;
  for (const std::string& name : Names(dir.Path())) {
    if (name != "a.try") leftovers.push_back(name);
  }
  ASSERT_EQ(leftovers.size(), 1u);
  EXPECT_TRUE(IsOurTemp(leftovers[0], "a.try")) << leftovers[0];

  MakeOld(dir / leftovers[0]);
  WriteFileReplacing(dir / "a.try", "new", "project file");
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"a.try"}));
  EXPECT_EQ(ReadBytes(dir / "a.try"), "new");
}

// A name too long for the temporary file's pattern is shortened between characters, so the
// temporary file's name is UTF-8 like the file's.
TEST(WriteFileReplacing, ALongNameIsShortenedBetweenCharactersForTheTemporaryFile) {
  ScratchDir dir;
  std::string name;
  for (int i = 0; i < 80; ++i)
    name += "塔";  // 240 bytes: the pattern leaves room for 235
  WriteBytes(dir / name, "old");
  const int status = SaveKilledWhileWriting(dir / name);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  std::vector<std::string> leftovers;
  for (const std::string& n : Names(dir.Path())) {
    if (n != name) leftovers.push_back(n);
  }
  ASSERT_EQ(leftovers.size(), 1u);
  EXPECT_TRUE(IsOurTemp(leftovers[0], name.substr(0, 78 * 3))) << leftovers[0];

  MakeOld(dir / leftovers[0]);
  WriteFileReplacing(dir / name, "new", "project file");
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{name}));
  EXPECT_EQ(ReadBytes(dir / name), "new");
}

// Marks a file immutable, so renaming over it fails, and clears the mark again.
class Immutable {
 public:
  explicit Immutable(const fs::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    int flags = 0;
    if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
    flags |= FS_IMMUTABLE_FL;
    set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ~Immutable() {
    int flags = 0;
    if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  bool Set() const { return set_; }

 private:
  int fd_;
  bool set_ = false;
};

// What a failed save must leave: the old file through the link, and nothing else.
void ExpectFailedSaveLeftNothing(const ScratchDir& dir, const std::string& error,
                                 const std::string& message) {
  EXPECT_TRUE(Contains(error, message)) << error;
  EXPECT_TRUE(Contains(error, (dir / "link").string())) << error;
  EXPECT_EQ(ReadBytes(dir / "a.try"), "old");
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"a.try", "link"}));
}

TEST(WriteFileReplacing, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  ScratchDir dir;
  WriteBytes(dir / "a.try", "old");
  fs::create_symlink("a.try", dir / "link");
  std::string error;
  {
    FileSizeLimit limit(4096);
    error = SaveError(dir / "link", std::string(1 << 20, 'n'));
  }
  ExpectFailedSaveLeftNothing(dir, error, "File too large");
}

TEST(WriteFileReplacing, FailedRenameKeepsTheOldFileAndLeavesNoTemporaryFile) {
  ScratchDir dir;
  WriteBytes(dir / "a.try", "old");
  fs::create_symlink("a.try", dir / "link");
  Immutable immutable(dir / "a.try");
  if (!immutable.Set()) {
    GTEST_SKIP() << "cannot mark a file immutable here (needs CAP_LINUX_IMMUTABLE and a file "
                    "system with the flag)";
  }
  const std::string error = SaveError(dir / "link", "new");
  ExpectFailedSaveLeftNothing(dir, error, "Operation not permitted");
}

TEST(WriteFileReplacing, FullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
  ScratchDir dir;
  fs::create_directory(dir / "disk");
  if (::mount("tmpfs", (dir / "disk").c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small disk here (needs root): " << std::strerror(errno);
  }
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{dir / "disk"};
  WriteBytes(dir / "disk" / "a.try", "old");
  fs::permissions(dir / "disk" / "a.try", fs::perms::owner_read | fs::perms::owner_write);

  const std::string error = SaveError(dir / "disk" / "a.try", std::string(1 << 20, 'n'));
  EXPECT_TRUE(Contains(error, "No space left on device")) << error;
  EXPECT_EQ(ReadBytes(dir / "disk" / "a.try"), "old");
  EXPECT_EQ(Names(dir / "disk"), (std::set<std::string>{"a.try"}));
  // Room again: the save goes through and keeps the old file's permissions.
  WriteFileReplacing(dir / "disk" / "a.try", "new", "project file");
  EXPECT_EQ(ReadBytes(dir / "disk" / "a.try"), "new");
  EXPECT_EQ(fs::status(dir / "disk" / "a.try").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace kolvane
