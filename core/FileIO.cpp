#include "core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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
  int Get() const { return fd_; }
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

void WriteFileReplacing(const fs::path& file, std::string_view bytes, std::string_view what) {
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) FailWrite(file, what, ec.message());
  }
  fs::path temp = file;
  temp += "." + std::to_string(::getpid()) + ".tmp";
  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.Get() < 0) FailWrite(file, what, ErrnoText(errno));
  auto fail = [&](int err) {
    if (fd.Get() >= 0) fd.Close();
    ::unlink(temp.c_str());
    FailWrite(file, what, ErrnoText(err));
  };
  struct stat old {};
  if (::stat(file.c_str(), &old) == 0) ::fchmod(fd.Get(), old.st_mode & 07777);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd.Get(), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd.Get()) != 0) fail(errno);
  if (fd.Close() != 0) fail(errno);
  if (::rename(temp.c_str(), file.c_str()) != 0) fail(errno);
  // Makes the rename itself durable; a failure here leaves a valid file either way.
  FileDescriptor dir(::open(file.has_parent_path() ? file.parent_path().c_str() : ".",
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace kolvane
