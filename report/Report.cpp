#include "report/Report.h"

#include <algorithm>

#include "core/ComboBoxU.h"
#include "core/EditD.h"
#include "core/Numbers.h"
#include "core/RatingState.h"
#include "core/VariableCatalogue.h"
#include "report/GbkText.h"
#include "report/ReportFields.h"

namespace kolvane::report {

namespace {

constexpr size_t kIndent = 8;
constexpr size_t kLabelWidth = 20;
constexpr size_t kValueWidth = 16;
constexpr size_t kUnitWidth = 20;

size_t CharWidth(std::string_view ch) {
  if (auto gbk = CharToGbk(ch)) return gbk->size();
  return ch.size() == 1 ? 1 : 2;
}

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Widths are minimums: a longer text is kept whole.
std::string PadRight(std::string_view text, size_t width) {
  std::string out(text);
  size_t w = GbkWidth(text);
  if (w < width) out.append(width - w, ' ');
  return out;
}

void AppendLine(Report& report, std::string text, int points, bool bold) {
  report.push_back({std::move(text), points * 2, bold});
}

void AppendHeading(Report& report, std::string text) {
  report.push_back({});
  AppendLine(report, std::move(text), 11, true);
}

// One report line holds no line break: a multi-line text becomes one line per line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// Read first, so nobody takes the numbers below for those of the inputs on the form.
void AppendOutOfDateNotice(Report& report, const PassStatus& status) {
  AppendLine(
      report,
      std::string("       ") + kResultsOutOfDate + "：上次计算未完成，以下结果未必对应当前输入", 11,
      true);
  const std::string label = "       原因：";
  std::string prefix = label;
  for (const std::string& line : SplitLines(status.Why())) {
    AppendLine(report, prefix + line, 11, true);
    prefix = std::string(GbkWidth(label), ' ');  // under the reason's first character
  }
}

void AppendDesignChecks(Report& report, const std::vector<std::string>& checks) {
  AppendHeading(report, "       设计校核:");
  for (const std::string& check : checks) {
    for (const std::string& line : SplitLines(check))
      report.push_back({std::string(kIndent, ' ') + line});
  }
}

void AppendChoiceLine(const KolvaneForm& form, Report& report, const TComboBox& box) {
  report.push_back({std::string(kIndent, ' ') + PadRight(ChoiceCaption(form, box), kLabelWidth) +
                    PadRight(box.Text(), kUnitWidth)});
}

}  // namespace

std::string ChoiceCaption(const KolvaneForm& form, const TComboBox& box) {
  std::string caption;
  for (const ChoiceListDef& def : ChoiceLists()) {
    if (def.name != box.Name()) continue;
    const auto* label = form.Find<TLabel>(def.labelName);
    caption = label ? label->Caption() : std::string(def.caption);
  }
  return caption;
}

size_t GbkWidth(std::string_view utf8) {
  if (IsAscii(utf8)) return utf8.size();
  size_t width = 0;
  for (size_t pos = 0; pos < utf8.size();) {
    size_t n = Utf8CharLength(utf8, pos);
    width += CharWidth(utf8.substr(pos, n));
    pos += n;
  }
  return width;
}

std::string FitGbk(std::string_view utf8, size_t width) {
  std::string out;
  size_t used = 0;
  for (size_t pos = 0; pos < utf8.size();) {
    size_t n = Utf8CharLength(utf8, pos);
    std::string_view ch = utf8.substr(pos, n);
    size_t w = CharWidth(ch);
    if (used + w > width) break;
    out += ch;
    used += w;
    pos += n;
  }
  out.append(width - used, ' ');
  return out;
}

std::string FormatFieldLine(std::string_view label, std::string_view value, std::string_view unit,
                            int decimals) {
  std::string shown(value);
  std::string_view trimmed = Trim(value);
  if (!trimmed.empty()) {
    if (auto x = TryParseNumber(trimmed)) shown = FormatFixed(*x, decimals);
  }
  return std::string(kIndent, ' ') + PadRight(label, kLabelWidth) + PadRight(shown, kValueWidth) +
         FitGbk(unit, kUnitWidth);
}

void AppendFieldLines(const TForm& form, Report& report, std::span<const std::string_view> fields,
                      int decimals) {
  for (std::string_view name : fields) {
    const auto* field = form.Find<TEdit>(name);
    if (!field || !field->Enabled() || name.empty()) continue;
    std::string stem(name.substr(0, name.size() - 1));
    const auto* label = form.Find<TLabel>(stem + "L");
    const auto* unit = form.Find<TComboBox>(stem + "U");
    report.push_back({FormatFieldLine(label ? label->Caption() : std::string(), field->Text(),
                                      unit ? unit->Text() : std::string(), decimals)});
  }
}

Report BuildReport(const KolvaneForm& form, const PassStatus& status) {
  Report r;
  if (status.OutOfDate()) AppendOutOfDateNotice(r, status);
  AppendLine(r, "", 10, false);
  AppendLine(r, "          " + form.TrayType().Text() + "塔流体力学计算报告", 14, true);
  AppendLine(r, "        ━━━━━━━━━━━━━", 14, true);
  if (const std::string mode = DiameterModeLine(form); !mode.empty())
    AppendLine(r, "          " + mode, 11, false);
  AppendHeading(r, "       项目信息:");
  AppendFieldLines(form, r, kProjectFields, 4);
  AppendHeading(r, "       工艺数据:");
  AppendFieldLines(form, r, kVapourFields, 4);
  r.push_back({});
  AppendFieldLines(form, r, kLiquidFields, 4);
  AppendHeading(r, "       塔板结构数据(1):");
  AppendFieldLines(form, r, kPassesField, 0);
  AppendFieldLines(form, r, kStructureFields, 4);
  AppendFieldLines(form, r, kDiameterField, 0);
  AppendFieldLines(form, r, kDowncomerFields, 4);
  AppendFieldLines(form, r, kLimitFields, 0);
  r.push_back({});
  AppendFieldLines(form, r, kWeirFields, 4);
  AppendHeading(r, "       塔板结构数据(2):");
  AppendChoiceLine(form, r, form.TrayType());
  AppendChoiceLine(form, r, form.Arrangement());
  if (form.ValveWeight().Enabled()) AppendChoiceLine(form, r, form.ValveWeight());
  AppendFieldLines(form, r, kPanelsField, 0);
  AppendFieldLines(form, r, kTrayFields, 4);
  // Checks of an older pass would vouch for results they were not made on.
  if (status.outcome == PassOutcome::Succeeded && !status.designChecks.empty())
    AppendDesignChecks(r, status.designChecks);
  if (status.outcome == PassOutcome::Succeeded && !status.secondOpinion.empty()) {
    AppendHeading(r, "       关联式对比:");
    for (const std::string& line : status.secondOpinion)
      r.push_back({std::string(kIndent, ' ') + line});
  }
  return r;
}

std::string PlainText(const Report& report) {
  std::string text;
  for (size_t i = 0; i < report.size(); ++i) {
    text += report[i].text;
    if (report[i].paragraphEnd && i + 1 < report.size()) text += '\n';
  }
  return text;
}

}  // namespace kolvane::report
