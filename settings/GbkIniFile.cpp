#include "settings/GbkIniFile.h"

#include <optional>

#include "core/Errors.h"
#include "core/FileIO.h"
#include "core/Gbk.h"

namespace kolvane {

GbkIniFile::GbkIniFile(std::filesystem::path file, std::string_view what)
    : file_(std::move(file)), what_(what) {
  ini_.SetUnicode(false);
  ini_.SetMultiKey(false);
  ini_.SetMultiLine(false);
  ini_.SetQuotes(false);
  ini_.SetSpaces(false);
}

bool GbkIniFile::Load() {
  std::optional<std::string> bytes = ReadFileIfExists(file_, what_);
  if (!bytes) return false;
  std::string utf8;
  try {
    utf8 = GbkToUtf8(*bytes);
  } catch (const EConvertError& e) {
    FailRead(file_, what_, e.what());
  }
  if (ini_.LoadData(utf8) < 0) FailRead(file_, what_, "out of memory");
  return true;
}

void GbkIniFile::FailWrite(const std::string& reason) const {
  kolvane::FailWrite(file_, what_, reason);
}

void GbkIniFile::Save() const {
  std::string utf8;
  if (ini_.Save(utf8) < 0) FailWrite("out of memory");
  std::string gbk;
  try {
    gbk = Utf8ToGbk(utf8);
  } catch (const EConvertError& e) {
    FailWrite(e.what());
  }
  WriteFileReplacing(file_, gbk, what_);
}

}  // namespace kolvane
