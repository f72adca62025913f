#pragma once
// The calculation report: a snapshot of the form as column-aligned lines, each line one run of
// text in one size and weight. Texts are UTF-8; column widths count code page 936 bytes, because
// the report is read in a GBK font where a Chinese character takes two columns.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Calculation.h"
#include "core/Form.h"
#include "core/KolvaneForm.h"

namespace kolvane::report {

// The report control's default character: 14 pixels high at 96 dpi, 10.5 points.
inline constexpr int kDefaultHalfPoints = 21;

// One run of text in one format. The generated report has one run per line; a line the user
// edited into mixed formats has several, all but its last with `paragraphEnd` false.
struct ReportLine {
  std::string text;
  int halfPoints = kDefaultHalfPoints;  // font size in half-points, as RTF counts it
  bool bold = false;
  bool paragraphEnd = true;

  bool operator==(const ReportLine&) const = default;
};

using Report = std::vector<ReportLine>;

// Width of a text in code page 936 bytes. A character GBK cannot hold counts two.
size_t GbkWidth(std::string_view utf8);

// The text cut or padded with blanks to exactly `width` GBK bytes; a double-byte character that
// would straddle the cut is dropped and replaced by a blank.
std::string FitGbk(std::string_view utf8, size_t width);

// One field line: 8 blanks, label in 20, value in 16, unit in 20. A value that reads completely
// as a number (blanks around it ignored) is printed with `decimals` decimals; any other value,
// the empty one too, is printed as it stands. `unit` is cut or padded to 20.
std::string FormatFieldLine(std::string_view label, std::string_view value, std::string_view unit,
                            int decimals);

// One line per enabled value field (names ending in "D"), in list order; the label, value and
// unit components are found on `form` by the field's stem. A missing unit selector leaves the
// unit column blank; a name the form does not have is skipped.
void AppendFieldLines(const TForm& form, Report& report, std::span<const std::string_view> fields,
                      int decimals);

// The caption of a choice list (塔板类型, 排孔方式, 浮阀类型) as its label on the form shows it.
std::string ChoiceCaption(const KolvaneForm& form, const TComboBox& box);

// The whole report of the case, in the order the report is read. While `status` is out of date
// the report opens with a bold notice and its reason; after a pass that succeeded its design
// checks follow the results.
Report BuildReport(const KolvaneForm& form, const PassStatus& status);

// The runs' texts, lines joined with "\n".
std::string PlainText(const Report& report);

}  // namespace kolvane::report
