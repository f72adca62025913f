#pragma once
// Errors of a pass in the user's words: which quantity could not be computed, by which relation
// or step, and which input made it fail where that can be told (a density or flow that is zero
// or negative, a text that is no number).
#include <exception>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/EditD.h"

namespace kolvane {

// "液相密度 DenlD", or the bare name for a field without a label.
std::string FieldName(const TEditD& field);

// "液相密度 DenlD = -850 kg/m3".
std::string DescribeField(const TEditD& field);

// "板上液层压降 HlD = 44.57 mm": the value in the field's unit to four digits, for a value the
// program computed (its stored text has fifteen). A field that holds no number: its text.
std::string DescribeValue(const TEditD& field);

// Why these inputs cannot describe a tray, or "" when nothing is wrong with them that can be
// told: a text that is no number, a value that is zero or negative, a liquid no denser than its
// vapour. Empty fields are skipped.
std::string ImpossibleInput(std::span<const TEditD* const> inputs);

// The error that ends a pass when `result` could not be computed by `how` (a relation's formula
// or a step's name) from `inputs`. Names the input at fault, or else says what went wrong.
[[noreturn]] void FailComputing(const TEditD& result, std::string_view how,
                                std::span<const TEditD* const> inputs, const std::exception& cause);
[[noreturn]] inline void FailComputing(const TEditD& result, std::string_view how,
                                       std::initializer_list<const TEditD*> inputs,
                                       const std::exception& cause) {
  FailComputing(result, how, std::span<const TEditD* const>(inputs.begin(), inputs.size()), cause);
}

// Why the field holds no number: "气相密度 DenvD 为空…" or "… 的内容 'abc' 不是数字".
std::string NoNumber(const TEditD& field);

// EConvertError naming the first field whose text is neither blank nor a number: such a text is
// refused at once, wherever the calculation would read it.
void RequireNumbers(std::span<TEditD* const> fields);

}  // namespace kolvane
