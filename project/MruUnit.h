#pragma once
// The recent files list of the File menu (the main window's MRF): the newest project files first,
// shown as numbered items in a menu, kept in an INI file between runs. Headless: the list puts
// its items into a plain menu model that the window renders, and the window forwards the clicks
// on those items to MenuItemClick.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kolvane {

class Host;

// The tag of every item the list puts into its menu; that is how it finds them again. Fixed
// items of the menu have other tags (0).
inline constexpr int MruItemTag = 0xBAD1DEA;
inline constexpr const char* kMruSection = "MRU List";
inline constexpr unsigned kMruMaxFilesLimit = 15;  // the accelerators run out at "f"

struct MenuItemModel {
  std::string caption;  // "-" is a separator
  int tag = 0;
  std::string name;  // the window's name of a fixed item ("MFExit"); empty for the list's items
};

// A menu as the window shows it, top to bottom.
struct MenuModel {
  std::vector<MenuItemModel> items;
};

class TMostRecentFiles {
 public:
  using MenuEvent = std::function<void(const std::string& fileName)>;

  // The executable's path gives the default INI file ("<executable>.ini" beside it) and the
  // application title of the message box.
  TMostRecentFiles(Host& host, std::filesystem::path executablePath);
  TMostRecentFiles(const TMostRecentFiles&) = delete;
  TMostRecentFiles& operator=(const TMostRecentFiles&) = delete;

  const std::filesystem::path& ExecutablePath() const { return executable_; }

  // Most entries kept, 1 to 15; 0 stores 1, more than 15 stores 15. A smaller value cuts the
  // list at the next AddFile; the menu is rebuilt at once.
  unsigned MaxFiles() const { return maxFiles_; }
  void SetMaxFiles(unsigned value);

  // The menu shows whole paths, or only the file names.
  bool ShowFullPath() const { return showFullPath_; }
  void SetShowFullPath(bool value);

  // Where in the owner menu the list's items go; counted before they are inserted.
  unsigned MenuPosition() const { return menuPosition_; }
  void SetMenuPosition(unsigned value) { menuPosition_ = value; }

  // The menu the list manages; nullptr leaves the list unchanged by AddFile. The window owns it
  // and must set nullptr before destroying it. Items left in a previous menu stay there.
  MenuModel* OwnerMenuItem() const { return menu_; }
  void SetOwnerMenuItem(MenuModel* menu);

  // The INI file; see ResolveIniPath. After Loaded, a new value reloads the list from there.
  const std::string& IniFile() const { return iniFile_; }
  void SetIniFile(std::string value);

  // There is no registry on this system: a non-empty value raises std::runtime_error naming the
  // INI file the list is kept in, and changes nothing. Setting it empty does nothing.
  std::string RegPath() const { return {}; }
  void SetRegPath(std::string value);

  // Only names with this extension are added ("try", ".try"); empty or "*.*" takes every name.
  const std::string& FileExt() const { return fileExt_; }
  void SetFileExt(std::string value) { fileExt_ = std::move(value); }

  // A listed file that exists was chosen; the list is already updated.
  MenuEvent OnMenuClick;
  // A listed file that no longer exists was chosen; replaces the message box.
  MenuEvent OnFileNotExist;
  // The list's items in the owner menu have been rebuilt; the window redraws the menu.
  std::function<void()> OnMenuChange;

  // The file paths, newest first.
  const std::vector<std::string>& Files() const { return files_; }

  // Ends the setting of the properties at window creation: reads the list once and builds the
  // menu. Later calls do nothing. An INI file that cannot be read or decoded leaves the list
  // empty and its reason in LoadError(); the window may show it.
  void Loaded();
  const std::string& LoadError() const { return loadError_; }

  // Puts a project file at the top of the list, after every open and save.
  void AddFile(std::string fileName);

  // A click on the owner menu's item at `index`. Does nothing without OnMenuClick, or when the
  // item is not one of the list's entries.
  void MenuItemClick(std::size_t index);

  // The INI file: IniFile with a directory part as it is; a bare IniFile in the executable's
  // directory; empty, the executable's path with the extension ".ini". Where the executable's
  // directory is not writable, a file meant for it goes where the settings file goes instead.
  std::filesystem::path ResolveIniPath() const;
  // The executable's file name without extension: the caption of the list's message box.
  std::string ApplicationTitle() const;

  // Reads the list from the INI file (none when the file is missing) and rebuilds the menu.
  // Raises EFileError for a file that cannot be read or decoded; the list is then empty.
  void LoadFromIni();
  // Writes keys 1 to MaxFiles, empty ones for the free slots, keeping everything else the file
  // holds. A path that code page 936 cannot hold is left out. Raises EFileError.
  void SaveToIni() const;
  // The write at program end: any error is ignored. Nothing is written unless Loaded has run,
  // so a window that failed half-way never empties the stored list.
  void SaveOnExit() noexcept;

 private:
  bool AcceptsExtension(const std::string& fileName) const;
  void RebuildMenu();
  std::string ItemCaption(std::size_t index) const;
  void Remove(std::size_t index, const std::string& fileName);

  Host& host_;
  std::filesystem::path executable_;
  unsigned maxFiles_ = 9;
  bool showFullPath_ = false;
  unsigned menuPosition_ = 0;
  MenuModel* menu_ = nullptr;
  std::string iniFile_;
  std::string fileExt_;
  bool loaded_ = false;
  std::string loadError_;
  std::vector<std::string> files_;
};

// The main window's list: nine ".try" projects shown with their full paths, inserted after the
// File menu's six fixed items.
void SetUpMainWindowList(TMostRecentFiles& list);

}  // namespace kolvane
