#include "links/TrayProfile.h"

#include <algorithm>

#include "core/FileIO.h"
#include "core/Numbers.h"
#include "links/ProfileParse.h"

namespace kolvane::links {

const ProfileStage* ProfileColumn::FindStage(int number) const {
  auto it = std::lower_bound(stages.begin(), stages.end(), number,
                             [](const ProfileStage& s, int n) { return s.number < n; });
  return it != stages.end() && it->number == number ? &*it : nullptr;
}

const ProfileColumn* TrayProfileCase::FindColumn(std::string_view name) const {
  for (const ProfileColumn& column : columns) {
    if (SameText(column.name, name)) return &column;
  }
  return nullptr;
}

TrayProfileCase ParseTrayProfile(std::string_view bytes, const std::filesystem::path& name) {
  if (bytes.size() > profile::kMaxFileBytes) {
    profile::Fail(name, {}, "文件超过 " + std::to_string(profile::kMaxFileBytes >> 20) + " MB");
  }
  std::string text = profile::DecodeText(bytes, name);
  std::string extension = name.extension().string();
  bool json;
  if (SameText(extension, ".json")) {
    json = true;
  } else if (SameText(extension, ".csv") || SameText(extension, ".txt") ||
             SameText(extension, ".tsv")) {
    json = false;
  } else {
    std::string_view rest = TrimLeft(text);
    json = !rest.empty() && (rest.front() == '{' || rest.front() == '[');
  }
  return json ? profile::ParseJson(text, name) : profile::ParseCsv(text, name);
}

TrayProfileCase ReadTrayProfile(const std::filesystem::path& file) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > profile::kMaxFileBytes) {
    profile::Fail(file, {}, "文件超过 " + std::to_string(profile::kMaxFileBytes >> 20) + " MB");
  }
  std::optional<std::string> bytes;
  try {
    bytes = ReadFileIfExists(file, "塔板剖面");
  } catch (const EFileError& e) {
    throw ProfileError(e.what());
  }
  if (!bytes) throw ProfileError("塔板剖面 " + file.string() + " 不存在");
  return ParseTrayProfile(*bytes, file);
}

}  // namespace kolvane::links
