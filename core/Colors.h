#pragma once
// Colours as the project files store them: 0xBBGGRR, or a system colour 0xFF0000nn, read signed.
#include <cstdint>

namespace kolvane {

using TColor = std::int32_t;

inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);      // -16777211
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);  // -16777208
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);     // -16777201
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGray = 0x808080;

// Background of a field computed by relation 1..7 (6 and 7 share olive; their members differ).
constexpr TColor RelationColor(int relation) {
  constexpr TColor colors[] = {clRed, clPurple, clTeal, clGreen, clLime, clOlive, clOlive};
  return colors[relation - 1];
}

// Background of a field computed by a formula rather than a relation.
inline constexpr TColor clFormula = clSilver;

}  // namespace kolvane
