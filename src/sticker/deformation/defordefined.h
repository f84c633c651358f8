#pragma once
// defordefined: the constants of the face warps. The outline landmarks that make a radial warp
// contour-anchored, the position scales and radius factors that anchoring chooses, the version "3.0"
// materials, and the depth on the head of every landmark of the 106-point layout. The version-1
// materials and the rim-point count are in the sticker vocabulary (defined.h).
#include <string_view>

namespace glimmora::sticker::defordefined {

// Landmark numbers counted from 1: 1 to 33 are the face outline (0-based 0 to 32).
inline constexpr int faceContourFirst = 1;
inline constexpr int faceContourLast = 33;

struct Zoom {
  double x, y, normal;
};
// Position scale of a radial warp on the head: x and y when contour-anchored, normal otherwise.
inline constexpr Zoom zoom{0.8, 0.8, 1.0};

struct ZoomCircleMod {
  double free, contour;
};
// Radius factor of a radial warp: the first when not contour-anchored, the second when it is.
inline constexpr ZoomCircleMod zoomCircleMod{1.15, 1.0};

inline constexpr std::string_view bezier_material_path3 = "docs:glimmora/material/bezier3.material";
inline constexpr std::string_view transfer_material_path3 = "docs:glimmora/material/transfer3.material";

// World units per template pixel, the warps' own factor.
inline constexpr double pixelScale = 0.00028755;
// The face template centre (template pixels), the head origin the warps are placed from.
inline constexpr double faceCenterX = 385.0;
inline constexpr double faceCenterY = 700.0;
// The depth of a patch-move warp on the head.
inline constexpr double transferDepth = 0.05;

// Whether the 0-based landmark index lies on the face outline.
constexpr bool OnFaceContour(long index) {
  return index + 1 >= faceContourFirst && index + 1 <= faceContourLast;
}

// The depth of a landmark (0-based index) in the head node's space, larger toward the front.
constexpr double LandmarkDepth(long index) {
  if (index >= 7 && index <= 16) return -0.05 + static_cast<double>(index - 6) / 100.0;
  if (index >= 17 && index <= 25) return 0.05 - static_cast<double>(index - 16) / 90.0;
  if ((index >= 0 && index <= 6) || (index >= 26 && index <= 32)) return -0.05;
  if ((index >= 33 && index <= 42) || (index >= 64 && index <= 71)) return 0.058;
  if (index == 44) return 0.05665;
  if (index == 45 || index == 46) return 0.0633;
  if (index == 52 || index == 61) return 0.02;
  return 0.05;
}

}  // namespace glimmora::sticker::defordefined
