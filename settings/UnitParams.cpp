#include "settings/UnitParams.h"

#include "settings/CellRules.h"
#include "settings/GbkIniFile.h"
#include "settings/ReportSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "core/EditD.h"
#include "core/Errors.h"
#include "core/FileIO.h"
#include "core/Form.h"
#include "core/Gbk.h"
#include "core/Host.h"
#include "core/Numbers.h"
#include "core/ProgramFolders.h"

namespace kolvane {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWhat = "settings file";

struct DefaultField {
  const char* field;
  const char* key;
};

constexpr DefaultField kNewProjectDefaults[] = {
    {"DCND", "降液管数"},      {"WsD", "安定区"},      {"WcD", "边缘区"},   {"kfD", "操作点"},
    {"HoD", "降液管塔板间隙"}, {"kwdD", "堰长塔径比"}, {"kbD", "泡沫因子"},
};

}  // namespace

fs::path SettingsFilePath(const fs::path& programDir) {
  // An installed program has its data folder beside its own. Its folder holds only what was
  // installed, even where it is writable (/usr/bin for root): removing the package removes all.
  if (!ProgramIsInstalled(programDir)) return programDir / kSettingsFileName;
  fs::path base;
  // A relative XDG_CONFIG_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".config";
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    base = fs::path(pw->pw_dir) / ".config";
  } else {
    // Nowhere better: the save will report that it cannot write there.
    return programDir / kSettingsFileName;
  }
  return base / "kolvane" / kSettingsFileName;
}

TFormParams::TFormParams(fs::path settingsFile)
    : file_(std::move(settingsFile)),
      dsvl_("DSVL", "圆整塔径参数", "直径", "步长",
            {{"100", "10"},
             {"500", "50"},
             {"1000", "50"},
             {"2000", "100"},
             {"3000", "100"},
             {"4000", "100"},
             {"4800", "200"}}),
      defHT_("DefHT", "板间距参数", "直径", "板间距",
             {{"500", "300"},
              {"800", "350"},
              {"1600", "450"},
              {"2400", "600"},
              {"3200", "750"},
              {"4000", "900"},
              {"4800", "1000"}}),
      blockVL_("BlockVL", "塔板分块参数", "直径", "步长",
               {{"800", "1"},
                {"1200", "2"},
                {"1600", "3"},
                {"2000", "4"},
                {"2400", "5"},
                {"2800", "6"},
                {"3200", "7"},
                {"4000", "8"},
                {"4800", "9"}}),
      vtvl_("VTVL", "浮阀孔距参数", "计算孔径", "规范孔径",
            {{"87.5", "75"}, {"112.5", "100"}, {"137.5", "125"}, {"200", "150"}}),
      defaultVL_("DefaultVL", "杂项", "项目", "数值",
                 {{"基本参数", ""},
                  {"降液管数", "1"},
                  {"安定区", "0.070"},
                  {"边缘区", "0.050"},
                  {"降液管停留时间", "5"},
                  {"操作点", "70"},
                  {"降液管塔板间隙", "0.025"},
                  {"堰长塔径比", "70"},
                  {"堰上液头最小", "0.006"},
                  {"最大液流强度", "100"},
                  {"泡沫因子", "0.6"},
                  {"负荷性能图", ""},
                  {"水平珊格", "无"},
                  {"垂直珊格", "无"},
                  {"筛板塔参数", ""},
                  {"筛板孔动能因子", "20.0"},
                  {"斜孔动能因子", "13.0"},
                  {"浮阀参数", ""},
                  {"轻阀漏液动能因子", "7.0"},
                  {"重阀漏液动能因子", "5.0"},
                  {"轻阀全开动能因子", "8.0"},
                  {"重阀全开动能因子", "11.0"},
                  {"固阀参数", ""},
                  {"20固阀漏液动能因子", "6.0"},
                  {"30固阀漏液动能因子", "9.7"},
                  {"60固阀漏液动能因子", "8.5"},
                  {"20固阀动能因子", "16.0"},
                  {"30固阀动能因子", "20.0"},
                  {"60固阀动能因子", "20.0"},
                  {"梯形导向浮阀动能因子", "15"},
                  {"斜孔梯形浮阀动能因子", "15"},
                  {"关联式对比", ""},
                  {"系统因子", "1.00"},
                  {kReportSettingsHeading, ""},
                  {kSignificantFiguresKey, "4"},
                  {kSignOffKeys[0], ""},
                  {kSignOffKeys[1], ""},
                  {kSignOffKeys[2], ""}}) {
  try {
    Load();
  } catch (const std::exception& e) {
    loadError_ = e.what();
  }
}

std::unique_ptr<TFormParams> TFormParams::Snapshot() const {
  // An empty path is no file: nothing is read.
  auto copy = std::make_unique<TFormParams>(fs::path());
  const std::pair<const TValueList*, TValueList*> lists[] = {{&dsvl_, &copy->dsvl_},
                                                             {&defHT_, &copy->defHT_},
                                                             {&blockVL_, &copy->blockVL_},
                                                             {&vtvl_, &copy->vtvl_},
                                                             {&defaultVL_, &copy->defaultVL_}};
  for (const auto& [from, to] : lists) {
    for (std::size_t row = 0; row < std::min(from->RowCount(), to->RowCount()); ++row)
      to->SetValue(row, from->Rows()[row].value);
  }
  copy->capacityFactorURL_ = capacityFactorURL_;
  return copy;
}

TValueList* TFormParams::FindList(std::string_view name) {
  for (TValueList* list : {&dsvl_, &defHT_, &blockVL_, &vtvl_, &defaultVL_}) {
    if (SameText(list->Name(), name)) return list;
  }
  return nullptr;
}

const TValueList* TFormParams::FindList(std::string_view name) const {
  return const_cast<TFormParams*>(this)->FindList(name);
}

double TFormParams::LookupAtLeast(std::string_view list, double x) const {
  const TValueList* values = FindList(list);
  if (!values) throw std::logic_error("No settings list " + std::string(list));
  return LookupValue(*values, MatchRule::AtLeast, Fallback::LastRow, x);
}

void TFormParams::Load() {
  GbkIniFile file(file_, kWhat);
  if (!file.Load()) return;
  CSimpleIniA& ini = file.Ini();
  std::string badCells;
  for (TValueList* list : {&defHT_, &blockVL_, &dsvl_, &defaultVL_}) {
    const char* section = list->Name().c_str();
    // A diameter table's section is the user's choice of rows; without it the built-in rows
    // stand. DefaultVL rows are fixed items: a key missing from the file keeps its default.
    const bool rowsChosen = RowsAreOptional(list->Name());
    if (rowsChosen && ini.GetSectionSize(section) < 0) continue;
    for (std::size_t i = 0; i < list->RowCount(); ++i) {
      const std::string& builtIn = list->BuiltInValue(i);
      if (IsBlank(builtIn) && !HoldsText(list->Name(), list->Rows()[i].key)) continue;
      const char* stored = ini.GetValue(section, list->Rows()[i].key.c_str(), nullptr);
      if (!stored && !rowsChosen) continue;
      list->SetValue(i, stored ? stored : "");
      if (std::optional<std::string> problem = CellProblem(*list, i)) {
        badCells += "\n" + *problem + "，已改用缺省值 " + builtIn;
        list->SetValue(i, builtIn);
      }
    }
  }
  capacityFactorURL_ = Trim(ini.GetValue("Service", "CapacityFactorURL", ""));
  loadError_ = badCells.empty() ? std::string()
                                : "设置文件 \"" + file_.string() + "\" 中的数值不可用:" + badCells;
}

void TFormParams::Save() const {
  GbkIniFile file(file_, kWhat);
  file.Load();
  CSimpleIniA& ini = file.Ini();
  std::string badCells;
  for (const TValueList* list : {&defHT_, &blockVL_, &dsvl_, &defaultVL_}) {
    for (std::size_t i = 0; i < list->RowCount(); ++i) {
      const TValueRow& row = list->Rows()[i];
      if (IsBlank(row.key)) continue;
      // Checked cell by cell, so the message can name the value the user has to change.
      try {
        Utf8ToGbk(row.value);
      } catch (const EConvertError& e) {
        file.FailWrite(list->Caption() + " \"" + row.key + "\": " + e.what());
      }
      if (std::optional<std::string> problem = CellProblem(*list, i)) badCells += "\n" + *problem;
      if (ini.SetValue(list->Name().c_str(), row.key.c_str(), row.value.c_str()) < 0) {
        file.FailWrite("out of memory");
      }
    }
  }
  if (!badCells.empty()) throw EConvertError("设置未保存，以下数值不可用:" + badCells);
  file.Save();
}

void TFormParams::RestoreDefaults(Host& host) {
  // Valid edits wait for the restart, as the message says; a broken cell would fail every
  // calculation until then, also when the file cannot be deleted. VTVL has no rules.
  for (TValueList* list : {&dsvl_, &defHT_, &blockVL_, &defaultVL_}) {
    for (std::size_t i = 0; i < list->RowCount(); ++i) {
      if (CellProblem(*list, i)) list->SetValue(i, list->BuiltInValue(i));
    }
  }
  std::error_code ec;
  fs::remove(file_, ec);
  if (ec) {
    throw EFileError("Cannot delete settings file \"" + file_.string() + "\": " + ec.message());
  }
  host.ShowMessage(kDefaultsRestoredMessage);
}

void TFormParams::ApplyNewProjectDefaults(TForm& form) const {
  for (const DefaultField& d : kNewProjectDefaults) {
    TEditD* field = form.Find<TEditD>(d.field);
    if (!field || !IsBlank(field->Text())) continue;
    field->SetValueSI(DefaultNumber(d.key));
  }
}

}  // namespace kolvane
