#include "report/CaseReport.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "core/ComboBoxU.h"
#include "core/Numbers.h"
#include "core/RatingState.h"
#include "report/Report.h"
#include "report/ReportFields.h"
#include "report/ReportNumbers.h"
#include "settings/ReportSettings.h"

namespace kolvane::report {

namespace {

bool IsCount(std::string_view name) {
  return std::ranges::find(kCountFields, name) != std::end(kCountFields);
}

// The unit selector's item without the padding and factor after the name.
std::string UnitName(const std::string& item) {
  return std::string(Trim(std::string_view(item).substr(0, item.find('|'))));
}

std::string Caption(const TForm& form, const std::string& stem) {
  const auto* label = form.Find<TLabel>(stem + "L");
  return label ? label->Caption() : std::string();
}

// The enabled fields of the lists, as the RTF report skips the disabled ones.
void AddFields(const TForm& form, std::vector<PrintedField>& out, int digits,
               std::initializer_list<std::span<const std::string_view>> lists) {
  for (std::span<const std::string_view> list : lists) {
    for (std::string_view name : list) {
      const auto* field = form.Find<TEdit>(name);
      if (!field || !field->Enabled()) continue;
      const std::string stem(name.substr(0, name.size() - 1));
      const auto* unit = form.Find<TComboBox>(stem + "U");
      out.push_back({Caption(form, stem), PrintedValue(field->Text(), IsCount(name), digits),
                     unit ? UnitName(unit->Text()) : std::string()});
    }
  }
}

// The reason of results out of date, a line of the report for each of its lines.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

PrintedReport CasePrintedReport(const KolvaneForm& form, const PassStatus& status,
                                const SettingsSource& settings,
                                std::vector<PrintedPicture> pictures, const std::string& date) {
  const int digits = SignificantFiguresSetting(settings);
  PrintedReport report;
  report.title = form.TrayType().Text() + "塔流体力学计算报告";
  report.date = date;
  for (std::string_view name : kProjectFields) {
    const auto* field = form.Find<TEdit>(name);
    const std::string stem(name.substr(0, name.size() - 1));
    // Names and notes as typed: a project called 2024 is no quantity.
    report.project.push_back({Caption(form, stem), field ? field->Text() : std::string(), ""});
  }

  PrintedSection section;
  auto& blocks = section.blocks;
  if (status.OutOfDate()) {
    PrintedLines notice{
        {std::string(kResultsOutOfDate) + "：上次计算未完成，以下结果未必对应当前输入"}, true};
    std::string prefix = "原因：";
    for (const std::string& line : Lines(status.Why())) {
      notice.lines.push_back(prefix + line);
      prefix = "　　　";
    }
    blocks.push_back(std::move(notice));
  }

  if (const std::string mode = DiameterModeLine(form); !mode.empty())
    blocks.push_back(PrintedLines{{mode}});
  blocks.push_back(PrintedHeading{"工艺数据"});
  PrintedFields process;
  AddFields(form, process.fields, digits, {kVapourFields, kLiquidFields});
  blocks.push_back(std::move(process));

  blocks.push_back(PrintedHeading{"塔板结构数据(1)"});
  PrintedFields structure;
  AddFields(form, structure.fields, digits,
            {kPassesField, kStructureFields, kDiameterField, kDowncomerFields, kLimitFields,
             kWeirFields});
  blocks.push_back(std::move(structure));

  blocks.push_back(PrintedHeading{"塔板结构数据(2)"});
  PrintedFields tray;
  for (const TComboBox* box : {&form.TrayType(), &form.Arrangement(), &form.ValveWeight()}) {
    if (box->Enabled()) tray.fields.push_back({ChoiceCaption(form, *box), box->Text(), ""});
  }
  AddFields(form, tray.fields, digits, {kPanelsField, kTrayFields});
  blocks.push_back(std::move(tray));

  // Checks of an older pass would vouch for results they were not made on.
  if (status.outcome == PassOutcome::Succeeded && !status.designChecks.empty()) {
    blocks.push_back(PrintedHeading{"设计校核"});
    PrintedLines checks;
    for (const std::string& check : status.designChecks)
      for (const std::string& line : Lines(check))
        checks.lines.push_back(line);
    blocks.push_back(std::move(checks));
  }
  if (status.outcome == PassOutcome::Succeeded && !status.secondOpinion.empty()) {
    blocks.push_back(PrintedHeading{"关联式对比"});
    PrintedLines lines;
    for (const std::string& line : status.secondOpinion)
      lines.lines.push_back(line);
    blocks.push_back(std::move(lines));
  }

  if (pictures.empty()) blocks.push_back(PrintedLines{{kNoPictures}, false});
  for (PrintedPicture& picture : pictures)
    blocks.push_back(std::move(picture));

  blocks.push_back(PrintedSignOff{SignOffNames(settings), date});
  report.sections.push_back(std::move(section));
  return report;
}

}  // namespace kolvane::report
