#pragma once
// Commands that drive the case toward a chosen design: specify the diameter (rate the column at
// 指定塔径, see core/RatingState.h), round the diameter to the settings' step and rate there, and
// the four pickers of standard values.
#include "core/Calculation.h"

namespace kolvane {

void MUD0Click(CalcEnv& env);
void MURD0Click(CalcEnv& env);
void SBPtClick(CalcEnv& env);
void SBtClick(CalcEnv& env);
void SBF1Click(CalcEnv& env);
void SBDClick(CalcEnv& env);

inline constexpr const char* kPickTitle = "Kolvane 参数选择";
inline constexpr const char* kNoDiameterSpecified =
    "请先在指定塔径 D0D 中输入塔径: 校核按该塔径进行, 泛点率为计算结果。";

}  // namespace kolvane
