#include "core/CalcErrors.h"

#include <string>

#include "core/ComboBoxU.h"
#include "core/Errors.h"
#include "core/Form.h"
#include "core/Numbers.h"

namespace kolvane {

namespace {

std::string UnitOf(const TEditD& field) {
  std::string_view name = field.Name();
  if (!field.Owner() || name.empty()) return "";
  std::string unitName(name.substr(0, name.size() - 1));
  auto* unit = field.Owner()->Find<TComboBoxU>(unitName + "U");
  return unit ? unit->GetUnit() : "";
}

bool IsDensity(const TEditD& f, std::string_view name) {
  return SameText(f.Name(), name);
}

// The floating-point faults the checked functions raise, in the user's words.
std::string InWords(const std::exception& cause) {
  std::string_view text = cause.what();
  if (text == "Invalid floating point operation")
    return "无效的浮点运算(负数开方、反正弦越界或零除)";
  if (text == "Floating point division by zero") return "除数为零";
  if (text == "Floating point overflow") return "数值溢出";
  if (text == "The iteration does not converge") return "迭代不收敛";
  return std::string(text);
}

}  // namespace

std::string FieldName(const TEditD& field) {
  const TLabel* label = field.MyLabel();
  return label && !label->Caption().empty() ? label->Caption() + " " + field.Name() : field.Name();
}

std::string DescribeField(const TEditD& field) {
  std::string unit = UnitOf(field);
  std::string text(Trim(field.Text()));
  return FieldName(field) + " = " + text + (unit.empty() || unit == "-" ? "" : " " + unit);
}

std::string DescribeValue(const TEditD& field) {
  if (!field.HoldsNumber()) return DescribeField(field);
  std::string unit = UnitOf(field);
  return FieldName(field) + " = " + FormatGeneral(field.ValueSI() / field.Exchange(), 4, 0) +
         (unit.empty() || unit == "-" ? "" : " " + unit);
}

std::string ImpossibleInput(std::span<const TEditD* const> inputs) {
  const TEditD* liquid = nullptr;
  const TEditD* vapour = nullptr;
  for (const TEditD* f : inputs) {
    if (IsBlank(f->Text())) continue;
    if (!f->HoldsNumber()) return NoNumber(*f);
    if (!(f->ValueSI() > 0)) return DescribeField(*f) + "，必须大于零";
    if (IsDensity(*f, "DenlD")) liquid = f;
    if (IsDensity(*f, "DenvD")) vapour = f;
  }
  if (liquid && vapour && !(liquid->ValueSI() > vapour->ValueSI())) {
    return DescribeField(*liquid) + "，必须大于" + DescribeField(*vapour);
  }
  return "";
}

void FailComputing(const TEditD& result, std::string_view how,
                   std::span<const TEditD* const> inputs, const std::exception& cause) {
  std::string why = ImpossibleInput(inputs);
  if (why.empty()) why = InWords(cause);
  std::string text = "发现错误，可能是输入数据错误！\n无法计算" + FieldName(result);
  if (!how.empty()) text += "(" + std::string(how) + ")";
  throw EMathError(text + "：" + why);
}

std::string NoNumber(const TEditD& field) {
  if (IsBlank(field.Text())) return FieldName(field) + " 为空，请填写数值";
  return FieldName(field) + " 的内容 '" + field.Text() + "' 不是数字";
}

void RequireNumbers(std::span<TEditD* const> fields) {
  for (const TEditD* f : fields) {
    if (!f->HoldsNumber() && !IsBlank(f->Text())) throw EConvertError(NoNumber(*f));
  }
}

}  // namespace kolvane
