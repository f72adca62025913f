#pragma once
// Commands that drive the case toward a chosen design: specify the diameter (adjust the percent
// of flood until the computed diameter is the target), round the diameter to the settings' step,
// and the four pickers of standard values.
#include "core/Calculation.h"

namespace kolvane {

void MUD0Click(CalcEnv& env);
void MURD0Click(CalcEnv& env);
void SBPtClick(CalcEnv& env);
void SBtClick(CalcEnv& env);
void SBF1Click(CalcEnv& env);
void SBDClick(CalcEnv& env);

inline constexpr const char* kPickTitle = "Kolvane 参数选择";
// The specify-diameter iteration gives up after this many passes.
inline constexpr int kSpecifyDiameterMaxPasses = 100;
// How close the computed diameter comes to the specified one.
inline constexpr double kDiameterTolerance = 1e-4;  // m
inline constexpr const char* kDiameterNotComputed = "塔径不是由泛点率计算的，无法指定塔径!";
inline constexpr const char* kDiameterNotReached = "指定塔径迭代未能收敛，塔径未达到指定值!";

}  // namespace kolvane
