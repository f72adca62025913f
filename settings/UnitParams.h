#pragma once
// The settings model behind the "系统设置" dialog: five value lists of design rules and defaults,
// four of them kept in "Params.ini" (GBK on disk). Created once at program start and read by the
// calculation at every use, so an edit counts at once; only Save() makes it last.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/FileIO.h"
#include "core/SettingsSource.h"
#include "settings/ValueList.h"

namespace kolvane {

class Host;
class TForm;

inline constexpr const char* kSettingsCaption = "系统设置";
inline constexpr const char* kSettingsFileName = "Params.ini";
inline constexpr const char* kDefaultsRestoredMessage =
    "已经恢复缺省值，但是必须重新启动系统才能生效!";

// Where the settings file lives: "Params.ini" in programDir when that directory is writable (so
// a copied build keeps its settings beside it); otherwise, and always for an installed program
// (its data folder, kDataDirFromPrograms, beside programDir), $XDG_CONFIG_HOME/kolvane/Params.ini,
// or ~/.config/kolvane/Params.ini when XDG_CONFIG_HOME is unset, empty or relative.
std::filesystem::path SettingsFilePath(const std::filesystem::path& programDir);

class TFormParams : public SettingsSource {
 public:
  // Builds the lists with their built-in rows and loads the file over them. A file that cannot
  // be loaded leaves the built-in rows and its reason in LoadError(); so does a file with cells
  // that are no usable number. The caller shows it.
  explicit TFormParams(std::filesystem::path settingsFile);
  TFormParams(const TFormParams&) = delete;
  TFormParams& operator=(const TFormParams&) = delete;

  // The settings as they stand now, for work on other threads while the dialog may change
  // these: the same lists and service, tied to no file.
  std::unique_ptr<TFormParams> Snapshot() const;

  const std::filesystem::path& FileName() const { return file_; }
  // Why the load at creation failed, or which cells of the file gave way to built-in values;
  // empty when the file was read whole or did not exist.
  const std::string& LoadError() const { return loadError_; }

  TValueList& DSVL() { return dsvl_; }
  TValueList& DefHT() { return defHT_; }
  TValueList& BlockVL() { return blockVL_; }
  TValueList& VTVL() { return vtvl_; }
  TValueList& DefaultVL() { return defaultVL_; }
  const TValueList& DSVL() const { return dsvl_; }
  const TValueList& DefHT() const { return defHT_; }
  const TValueList& BlockVL() const { return blockVL_; }
  const TValueList& VTVL() const { return vtvl_; }
  const TValueList& DefaultVL() const { return defaultVL_; }
  // A list by its component name, ignoring case; nullptr for an unknown name.
  TValueList* FindList(std::string_view name);
  const TValueList* FindList(std::string_view name) const;

  // The DefaultVL value of `key`; empty when no row has that key.
  const std::string& DefaultValue(std::string_view key) const override {
    return defaultVL_.Value(key);
  }
  // That value as a number; EConvertError naming the key when it is empty or no number.
  double DefaultNumber(std::string_view key) const override {
    return NumericValue(defaultVL_, key);
  }
  // LookupValue with "at least" and the last row as fallback, the rule every caller uses.
  double LookupAtLeast(std::string_view list, double x) const override;

  // Where the capacity factor comes from: [Service] CapacityFactorURL of the file, an HTTP
  // endpoint, blanks trimmed; empty or missing means the built-in correlation.
  const std::string& CapacityFactorURL() const { return capacityFactorURL_; }

  // Reads the file over the lists: for every stored list, each row with a built-in value takes
  // the file's entry. A DefaultVL key the file lacks keeps its built-in value; a diameter table
  // whose section is there takes the rows the file has (a missing key leaves its row empty),
  // one whose section is missing keeps its built-in rows. A cell that breaks its CellRule gets
  // its built-in value and a line in LoadError(). Heading rows and VTVL are never read (rows of
  // free text are, see HoldsText);
  // CapacityFactorURL is. No file: nothing changes. A file that cannot be read or decoded
  // raises EFileError and changes nothing.
  void Load();
  // Writes the stored lists into the file, keeping every other section and key it holds. The
  // new file replaces the old one only once it is complete. Raises EFileError; a cell that
  // breaks its CellRule raises EConvertError naming every such cell, and nothing is written.
  void Save() const;
  // Deletes the file, so the built-in rows come back at the next start; the running lists keep
  // their values, except cells that break their CellRule, which get their built-in value at once
  // so the calculation works again, even when the file cannot be deleted (EFileError).
  void RestoreDefaults(Host& host);

  // For a new project: each default field that is still empty gets its DefaultVL value in SI.
  // Fields the form lacks are skipped; a default that is no number raises EConvertError.
  void ApplyNewProjectDefaults(TForm& form) const;

 private:
  std::filesystem::path file_;
  std::string loadError_;
  std::string capacityFactorURL_;
  TValueList dsvl_;
  TValueList defHT_;
  TValueList blockVL_;
  TValueList vtvl_;
  TValueList defaultVL_;
};

}  // namespace kolvane
