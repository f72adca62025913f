#pragma once
// The values the load performance diagram is drawn from, shared by the flooding line, the
// weeping line and the drawing. All loads in m3/h.
#include <array>
#include <cstddef>

namespace kolvane {

inline constexpr int kDiagramGridPoints = 21;
inline constexpr int kDiagramDataSize = 68;

// Entries of DiagramData::values.
inline constexpr int kGridLiquid = 0;         // 0 .. 20: liquid loads of the grid points
inline constexpr int kWeepCrossLiquid = 21;   // operating line meets the weeping line
inline constexpr int kFloodCrossLiquid = 22;  // operating line meets the flooding line
inline constexpr int kFloodVapour = 23;       // 23 .. 43: flooding vapour loads
inline constexpr int kFloodCrossVapour = 45;  // 44 is never written
inline constexpr int kWeepVapour = 46;        // 46 .. 66: weeping vapour loads
inline constexpr int kWeepCrossVapour = 67;

struct DiagramData {
  std::array<double, kDiagramDataSize> values{};
  // Grid point whose liquid load the weeping line replaced by the design liquid load; -1: none.
  int weepPointIndex = -1;

  double& operator[](int i) { return values[static_cast<std::size_t>(i)]; }
  double operator[](int i) const { return values[static_cast<std::size_t>(i)]; }
};

// Liquid load of grid point i (m3/s) between the liquid-load limits.
inline double GridLiquidLoad(double lmin, double lmax, int i) {
  return lmin + 0.05 * i * (lmax - lmin);
}

}  // namespace kolvane
