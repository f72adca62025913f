#pragma once
// An INI file in code page 936, kept as Windows programs keep theirs: key=value lines without
// blanks, no quotes or multi-line values. Every section and key the file holds survives a save.
#include <SimpleIni.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace kolvane {

class GbkIniFile {
 public:
  // `what` names the file in error messages ("settings file").
  GbkIniFile(std::filesystem::path file, std::string_view what);

  // Reads the file; false when it does not exist. Raises EFileError when it cannot be read or
  // is not code page 936.
  bool Load();
  // Replaces the file only once the new one is complete. Raises EFileError.
  void Save() const;

  CSimpleIniA& Ini() { return ini_; }
  const std::filesystem::path& File() const { return file_; }
  [[noreturn]] void FailWrite(const std::string& reason) const;

 private:
  std::filesystem::path file_;
  std::string what_;
  CSimpleIniA ini_;
};

}  // namespace kolvane
