#include "project/MruUnit.h"

#include "settings/GbkIniFile.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "core/Errors.h"
#include "core/FileIO.h"
#include "core/Gbk.h"
#include "core/Host.h"
#include "core/Numbers.h"
#include "settings/UnitParams.h"

namespace kolvane {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWhat = "recent files list";
constexpr const char* kSeparator = "-";

// From the last "." of the file name on; a "." in a directory name does not count.
std::string_view ExtensionOf(std::string_view fileName) {
  const std::size_t i = fileName.find_last_of("./");
  if (i == std::string_view::npos || fileName[i] != '.') return {};
  return fileName.substr(i);
}

// A directory is no project file, whatever its name.
bool FileExists(const std::string& fileName) {
  std::error_code ec;
  const fs::file_status s = fs::status(fileName, ec);
  return fs::exists(s) && !fs::is_directory(s);
}

bool StorableInGbk(const std::string& text) {
  try {
    Utf8ToGbk(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

MenuItemModel Separator() {
  return {kSeparator, MruItemTag, {}};
}

}  // namespace

TMostRecentFiles::TMostRecentFiles(Host& host, fs::path executablePath)
    : host_(host), executable_(std::move(executablePath)) {}

void TMostRecentFiles::SetMaxFiles(unsigned value) {
  value = std::clamp(value, 1u, kMruMaxFilesLimit);
  if (value == maxFiles_) return;
  maxFiles_ = value;
  RebuildMenu();
}

void TMostRecentFiles::SetShowFullPath(bool value) {
  if (value == showFullPath_) return;
  showFullPath_ = value;
  RebuildMenu();
}

void TMostRecentFiles::SetOwnerMenuItem(MenuModel* menu) {
  menu_ = menu;
  if (loaded_) RebuildMenu();
}

void TMostRecentFiles::SetIniFile(std::string value) {
  iniFile_ = std::move(value);
  if (loaded_) LoadFromIni();
}

void TMostRecentFiles::SetRegPath(std::string value) {
  // Storing it silently would leave the user looking for the list in the wrong place.
  if (!value.empty()) {
    throw std::runtime_error(
        "The registry is not available on this system; the recent files list is kept in \"" +
        ResolveIniPath().string() + "\"");
  }
}

void TMostRecentFiles::Loaded() {
  if (loaded_) return;
  loaded_ = true;
  try {
    LoadFromIni();
  } catch (const std::exception& e) {
    loadError_ = e.what();
  }
}

bool TMostRecentFiles::AcceptsExtension(const std::string& fileName) const {
  const std::string_view ext = Trim(fileExt_);
  if (ext.empty() || ext == "*.*") return true;
  std::string wanted(ext);
  if (wanted.find('.') == std::string::npos) wanted.insert(0, ".");
  return SameText(ExtensionOf(fileName), wanted);
}

void TMostRecentFiles::AddFile(std::string fileName) {
  if (!AcceptsExtension(fileName)) return;
  if (!menu_) return;
  // An empty value ends the list when it is read back, a line break would split the INI line.
  if (fileName.empty() || fileName.find_first_of("\r\n") != std::string::npos) return;
  auto it = std::find_if(files_.begin(), files_.end(),
                         [&](const std::string& f) { return SameText(f, fileName); });
  if (it == files_.begin() && it != files_.end()) return;
  if (it != files_.end()) files_.erase(it);
  files_.insert(files_.begin(), std::move(fileName));
  if (files_.size() > maxFiles_) files_.resize(maxFiles_);
  RebuildMenu();
}

std::string TMostRecentFiles::ItemCaption(std::size_t index) const {
  char number[24];
  std::snprintf(number, sizeof number, "&%zx  ", index + 1);
  const std::string& file = files_[index];
  return number + (showFullPath_ ? file : fs::path(file).filename().string());
}

void TMostRecentFiles::RebuildMenu() {
  if (!menu_) return;
  std::vector<MenuItemModel>& items = menu_->items;
  std::erase_if(items, [](const MenuItemModel& item) { return item.tag == MruItemTag; });
  if (!files_.empty()) {
    std::size_t p = std::min<std::size_t>(menuPosition_, items.size());
    auto at = [&](std::size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(i); };
    if (p > 0 && items[p - 1].caption != kSeparator) items.insert(at(p++), Separator());
    for (std::size_t i = 0; i < files_.size(); ++i) {
      items.insert(at(p++), {ItemCaption(i), MruItemTag, {}});
    }
    if (p < items.size() && items[p].caption != kSeparator) items.insert(at(p), Separator());
  }
  if (OnMenuChange) OnMenuChange();
}

void TMostRecentFiles::Remove(std::size_t index, const std::string& fileName) {
  // A handler may have changed the list meanwhile; then the entry is found again by name.
  if (index < files_.size() && files_[index] == fileName) {
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
    return;
  }
  auto it = std::find_if(files_.begin(), files_.end(),
                         [&](const std::string& f) { return SameText(f, fileName); });
  if (it != files_.end()) files_.erase(it);
}

void TMostRecentFiles::MenuItemClick(std::size_t index) {
  if (!menu_ || !OnMenuClick) return;
  const std::vector<MenuItemModel>& items = menu_->items;
  if (index >= items.size() || items[index].tag != MruItemTag ||
      items[index].caption == kSeparator) {
    return;
  }
  const auto first = static_cast<std::size_t>(
      std::find_if(items.begin(), items.end(),
                   [](const MenuItemModel& item) { return item.tag == MruItemTag; }) -
      items.begin());
  std::size_t k = index - first;
  if (items[first].caption == kSeparator) --k;
  if (k >= files_.size()) return;

  // A copy: the rebuild and the handlers change the list the entry lives in.
  const std::string fileName = files_[k];
  if (FileExists(fileName)) {
    if (k > 0) {
      files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(k));
      files_.insert(files_.begin(), fileName);
      RebuildMenu();
    }
    // Copied, so a handler that assigns a new one does not destroy itself while running.
    const MenuEvent handler = OnMenuClick;
    handler(fileName);
    return;
  }
  if (OnFileNotExist) {
    const MenuEvent handler = OnFileNotExist;
    handler(fileName);
  } else {
    host_.MessageBox({"The file\r\"" + fileName + "\"\rno longer exists.", ApplicationTitle(),
                      MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
  }
  Remove(k, fileName);
  RebuildMenu();
}

fs::path TMostRecentFiles::ResolveIniPath() const {
  const fs::path ini(iniFile_);
  if (ini.has_parent_path()) return ini;
  const fs::path name =
      ini.empty() ? fs::path(executable_).replace_extension(".ini").filename() : ini;
  // The settings file's rule: beside the executable where that is writable, else the user's
  // configuration directory.
  return SettingsFilePath(executable_.parent_path()).replace_filename(name);
}

std::string TMostRecentFiles::ApplicationTitle() const {
  return executable_.stem().string();
}

void TMostRecentFiles::LoadFromIni() {
  files_.clear();
  const fs::path file = ResolveIniPath();
  std::vector<std::string> files;
  try {
    GbkIniFile stored(file, kWhat);
    if (stored.Load()) {
      CSimpleIniA& ini = stored.Ini();
      for (unsigned i = 1; i <= maxFiles_; ++i) {
        const char* value = ini.GetValue(kMruSection, std::to_string(i).c_str(), "");
        if (!*value) break;
        files.emplace_back(value);
      }
    }
  } catch (...) {
    RebuildMenu();
    throw;
  }
  files_ = std::move(files);
  RebuildMenu();
}

void TMostRecentFiles::SaveToIni() const {
  const fs::path file = ResolveIniPath();
  GbkIniFile storage(file, kWhat);
  storage.Load();
  CSimpleIniA& ini = storage.Ini();
  std::vector<const std::string*> stored;
  for (const std::string& f : files_) {
    if (StorableInGbk(f)) stored.push_back(&f);
  }
  for (unsigned n = 1; n <= maxFiles_; ++n) {
    const char* value = n <= stored.size() ? stored[n - 1]->c_str() : "";
    if (ini.SetValue(kMruSection, std::to_string(n).c_str(), value) < 0) {
      storage.FailWrite("out of memory");
    }
  }
  storage.Save();
}

void TMostRecentFiles::SaveOnExit() noexcept {
  if (!loaded_) return;
  try {
    SaveToIni();
  } catch (...) {
    // The list of this run is lost; nothing at program end could tell the user anyway.
  }
}

void SetUpMainWindowList(TMostRecentFiles& list) {
  list.SetMaxFiles(9);
  list.SetShowFullPath(true);
  list.SetMenuPosition(6);
  list.SetFileExt("try");
}

}  // namespace kolvane
