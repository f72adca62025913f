#pragma once
// Whole-file reads and writes for settings and project files. A write never leaves a half-written
// file in place of the old one.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kolvane {

// A file that cannot be read or written; the message names the file and the reason.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's bytes, or nothing when it does not exist. `what` names the file in messages
// ("settings file", "project file").
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& file,
                                            std::string_view what);

// Writes to a temporary file beside the target, syncs it and renames it over the target, so the
// old file stays whole until the new one is complete on disk. Creates missing directories and
// keeps the old file's permissions. A link is written through: the file it leads to is replaced
// (or created) and the link stays. Folders, pipes and devices are refused and left as they are.
// Temporary files that killed saves of the same target left behind are removed.
void WriteFileReplacing(const std::filesystem::path& file, std::string_view bytes,
                        std::string_view what);

// WriteFileReplacing in parts, for output too long to hold in memory: the file takes the place of
// the old one at Commit; until then (and when Commit is never reached) the old file stays whole
// and the temporary file is removed when this is destroyed. Raises EFileError as it does.
class ReplacingFile {
 public:
  ReplacingFile(const std::filesystem::path& file, std::string_view what);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  [[noreturn]] void Fail(int err);

  std::filesystem::path file_;
  std::string what_;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool committed_ = false;
};

[[noreturn]] void FailRead(const std::filesystem::path& file, std::string_view what,
                           const std::string& reason);
[[noreturn]] void FailWrite(const std::filesystem::path& file, std::string_view what,
                            const std::string& reason);

}  // namespace kolvane
