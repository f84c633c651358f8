#pragma once
// The outline of a segmentation mask as evenly spaced points: marching squares at half coverage over
// the mask (outside the mask counts as empty, so every outline closes), the loops resampled one
// point per `density` mask pixels of their length. Each point carries the outline's direction there
// (unit tangent), is pushed `dilate` mask pixels out of the mask along the normal and takes a texture
// index below `colorNum` (in turn, or scattered when `randomColor`). Outer outlines come first,
// longest first; the outlines of holes follow only with `inContour`. Loops shorter than one spacing
// are noise and give no point.
#include <cstdint>
#include <span>
#include <vector>

#include "maths/maths.h"

namespace glimmora::vision {

struct ContourSettings {
  int colorNum = 1;
  double density = 25.0;
  double dilate = 0.0;
  bool inContour = true;
  bool randomColor = false;
};

struct ContourPoint {
  maths::vector2 centre{0.0f};
  maths::vector2 direction{0.0f};
  int textureIndex = 0;
};

// `coverage` is one byte per mask pixel, rows top first; a size that does not match gives no point.
std::vector<ContourPoint> TraceMaskContour(std::span<const std::uint8_t> coverage, int width, int height,
                                           const ContourSettings& settings);

// The closed loops of the outline in mask pixels (before resampling), for tests and tools.
std::vector<std::vector<maths::vector2>> MaskOutlines(std::span<const std::uint8_t> coverage, int width,
                                                      int height);

}  // namespace glimmora::vision
