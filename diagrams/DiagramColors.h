#pragma once
// The load diagram and the tray plan share one pale blue background and one navy foreground.
#include "core/Colors.h"

namespace kolvane {

inline constexpr TColor kDiagramBackground = 0xFDECCA;
inline constexpr TColor kDiagramForeground = 0x800000;

}  // namespace kolvane
