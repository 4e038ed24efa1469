// Report units: every position and size a layout gives the engine is in 1/96 inch,
// on an A4 portrait page of 794 x 1123 units; only page margins are in millimetres.
#pragma once

namespace danfe::motor {

inline constexpr double kUnitsPerInch = 96.0;
inline constexpr double kPageWidth = 794.0;    // A4 portrait, 210 mm
inline constexpr double kPageHeight = 1123.0;  // A4 portrait, 297 mm

constexpr double MillimetresToUnits(double mm) { return mm * kUnitsPerInch / 25.4; }

// A font height in units for a size in points (8 pt is 11 units), rounded as a
// layout designed in pixels at 96 dpi rounds it.
constexpr int PointsToUnits(double points) {
  const double units = points * kUnitsPerInch / 72.0;
  return static_cast<int>(units + 0.5);
}

}  // namespace danfe::motor
