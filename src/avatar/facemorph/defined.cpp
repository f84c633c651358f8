/*
 * Builds the morph mesh's 169 points from a landmark list and an image size, and maps a point to
 * texture or device coordinates. Point order is the contract: the triangle table addresses points
 * by their position in the list.
 */
#include "avatar/facemorph/defined.h"

#include <algorithm>

namespace glimmora::avatar::facemorph::defined {

std::vector<maths::vector2> BorderPoints(float width, float height) {
  std::vector<maths::vector2> points;
  points.reserve(NUM_BORDER_POINTS);
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      const bool onFrame = i == 0 || i == 10 || j == 0 || j == 10;
      if (!onFrame) continue;
      // At 480 x 640, i = 3 gives (144, 0) and (144, 640). The last column takes width itself and
      // min caps the others, so rounding cannot push a point past the image.
      const float x = i == 10 ? width : std::min(width, width * static_cast<float>(i) / 10.0f);
      const float y = j == 10 ? height : std::min(height, height * static_cast<float>(j) / 10.0f);
      points.emplace_back(x, y);
    }
  }
  return points;
}

std::vector<maths::vector2> DelaunayPoints(std::span<const float> landmarks, float width, float height) {
  if (landmarks.size() != NUM_LANDMARK_VALUES) return {};
  std::vector<maths::vector2> points;
  points.reserve(NUM_DELAUNAY_POINTS);
  for (std::size_t k = 0; k < NUM_LANDMARK_VALUES; k += 2)
    points.emplace_back(landmarks[k], landmarks[k + 1]);
  for (const maths::vector2& p : BorderPoints(width, height)) points.push_back(p);
  return points;
}

maths::vector2 TextureCoordinate(maths::vector2 point, float width, float height) {
  return {point.x / width, point.y / height};
}

// For width 480, x = 120 gives -0.5 and x = 480 gives 1.
maths::vector2 DevicePosition(maths::vector2 point, float width, float height) {
  return {2.0f * point.x / width - 1.0f, 2.0f * point.y / height - 1.0f};
}

}  // namespace glimmora::avatar::facemorph::defined
