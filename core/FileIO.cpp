#include "core/FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <system_error>

#include "core/Numbers.h"

namespace kolvane {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) {
  return "\"" + p.string() + "\"";
}

std::string ErrnoText(int err) {
  return std::generic_category().message(err);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
    return *this;
  }
  int Get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closing can report a failed delayed write, so a writer must see its result.
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

}  // namespace

void FailRead(const fs::path& file, std::string_view what, const std::string& reason) {
  throw EFileError("Cannot read " + std::string(what) + " " + Quoted(file) + ": " + reason);
}

void FailWrite(const fs::path& file, std::string_view what, const std::string& reason) {
  throw EFileError("Cannot write " + std::string(what) + " " + Quoted(file) + ": " + reason);
}

std::optional<std::string> ReadFileIfExists(const fs::path& file, std::string_view what) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    FailRead(file, what, ErrnoText(errno));
  }
  std::string bytes;
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      FailRead(file, what, ErrnoText(errno));
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

namespace {

// Temporary files are named ".NAME.kolvane-XXXXXX.tmp" beside the file they replace, so a later
// save can tell its own leftovers from anything else in the folder.
constexpr std::string_view kTempMiddle = ".kolvane-";
constexpr std::string_view kTempEnd = ".tmp";
constexpr std::size_t kTempRandom = 6;
constexpr std::size_t kNameMax = 255;
// A leftover younger than this may belong to a save that has not locked it yet.
constexpr auto kStaleAfter = std::chrono::seconds(10);

std::string TempPrefix(const fs::path& target) {
  const std::string name = target.filename().string();
  const std::size_t room = kNameMax - 1 - kTempMiddle.size() - kTempRandom - kTempEnd.size();
  return "." + std::string(Utf8Prefix(name, room)) + std::string(kTempMiddle);
}

// The letters CreateTemp draws from, whatever the locale.
bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsTempOf(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kTempRandom + kTempEnd.size()) return false;
  if (!name.starts_with(prefix) || !name.ends_with(kTempEnd)) return false;
  for (std::size_t i = prefix.size(); i < prefix.size() + kTempRandom; ++i) {
    if (!IsAsciiAlnum(name[i])) return false;
  }
  return true;
}

std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something other than a file";
}

// Follows a chain of links to the file that would really be written. A missing end of the chain
// is fine: the file is created there, as when writing through the link. Anything at the end but
// a regular file is refused, so pipes, devices and folders are never replaced.
fs::path FinalTarget(const fs::path& file, std::string_view what) {
  fs::path path = file;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;
      FailWrite(file, what, ErrnoText(errno));
    }
    const std::string where = path == file ? "it" : Quoted(path) + ", where the link leads,";
    if (S_ISREG(st.st_mode)) return path;
    if (S_ISDIR(st.st_mode)) FailWrite(file, what, where + " is a folder, not a file");
    if (!S_ISLNK(st.st_mode)) {
      FailWrite(file, what,
                where + " is " + KindOf(st.st_mode) + ", not a file, and is left as it is");
    }
    std::error_code ec;
    fs::path next = fs::read_symlink(path, ec);
    if (ec) FailWrite(file, what, ec.message());
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  FailWrite(file, what, "the links lead round in a circle or too far");
}

// Removes what killed saves of this target left behind: only names of exactly its pattern, only
// regular files older than a moment, and only when no live save holds their lock.
void RemoveStaleTemps(const fs::path& target) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = TempPrefix(target);
  const auto cutoff = fs::file_time_type::clock::now() - kStaleAfter;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& candidate = it->path();
    if (!IsTempOf(candidate.filename().string(), prefix)) continue;
    std::error_code ignored;
    if (!it->is_regular_file(ignored)) continue;
    if (fs::last_write_time(candidate, ignored) >= cutoff || ignored) continue;
    // Whatever is there now is checked on the open descriptor: a pipe swapped in must not block
    // the open, and a link is not followed.
    FileDescriptor fd(::open(candidate.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0) continue;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    ::unlink(candidate.c_str());
  }
}

// An unused name of the pattern, created exclusively so two saves never share one.
fs::path CreateTemp(const fs::path& target, FileDescriptor& fd) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}() ^
                                      static_cast<std::uint64_t>(::getpid())};
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path();
  const std::string prefix = TempPrefix(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (std::size_t i = 0; i < kTempRandom; ++i) {
      name += kLetters[random() % (sizeof kLetters - 1)];
    }
    name += kTempEnd;
    fs::path temp = dir / name;
    // Unlike mkstemp, 0666 lets the umask decide a new file's permissions.
    int raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (raw >= 0) {
      fd = FileDescriptor(raw);
      ::flock(raw, LOCK_EX | LOCK_NB);
      return temp;
    }
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

}  // namespace

ReplacingFile::ReplacingFile(const fs::path& file, std::string_view what)
    : file_(file), what_(what) {
  if (!file.has_filename()) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      FailWrite(file, what, "it is a folder, not a file");
    }
    FailWrite(file, what, "the name ends in a folder separator and names no file");
  }
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) FailWrite(file, what, ec.message());
  }
  target_ = FinalTarget(file, what);
  RemoveStaleTemps(target_);
  FileDescriptor fd(-1);
  temp_ = CreateTemp(target_, fd);
  if (temp_.empty()) {
    if (errno == ENOENT && target_ != file) {
      FailWrite(file, what, "the link leads into a folder that does not exist: " + Quoted(target_));
    }
    FailWrite(file, what, ErrnoText(errno));
  }
  fd_ = fd.Release();
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0) {
    // Ownership first, as changing it can clear set-id bits. Fails for an unprivileged writer of
    // another's file; the new file then stays theirs.
    (void)::fchown(fd_, old.st_uid, old.st_gid);
    ::fchmod(fd_, old.st_mode & 07777);
  }
}

ReplacingFile::~ReplacingFile() {
  // Every way out but Commit removes the temporary file; the old file stays as it was.
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temp_.c_str());
}

void ReplacingFile::Fail(int err) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  FailWrite(file_, what_, ErrnoText(err));
}

void ReplacingFile::Write(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void ReplacingFile::Commit() {
  if (::fsync(fd_) != 0) Fail(errno);
  // Renamed while its lock is held, so no other save takes it for a stale leftover meanwhile.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  committed_ = true;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) FailWrite(file_, what_, ErrnoText(errno));
  // Makes the rename itself durable; a failure here leaves a valid file either way.
  FileDescriptor dir(::open(target_.has_parent_path() ? target_.parent_path().c_str() : ".",
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

void WriteFileReplacing(const fs::path& file, std::string_view bytes, std::string_view what) {
  ReplacingFile out(file, what);
  out.Write(bytes);
  out.Commit();
}

}  // namespace kolvane
