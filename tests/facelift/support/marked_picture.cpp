/*
 * Draws test pictures whose spots can be located again after a warp, to a fraction of a pixel.
 * Drawing and finding share one scale of blue, from the background level up to 255, so the two
 * functions must change together. Red and green play no part in the search.
 */
#include "marked_picture.h"

#include <algorithm>
#include <cmath>

namespace glimmora::facelift::testing {
namespace {

constexpr int kBackgroundBlue = 64;
constexpr float kCore = 1.5f, kEdge = 2.0f;

// Full weight up to 1.5 pixels and none from 3.5 on; a distance of 2.5 gives (3.5 - 2.5) / 2 =
// 0.5.
float MarkWeight(float distance) {
  return std::clamp((kCore + kEdge - distance) / kEdge, 0.0f, 1.0f);
}

}  // namespace

gpu::Image MarkedPicture(int width, int height, std::span<const Point> marks) {
  gpu::Image picture = gpu::MakeImage(width, height, 4, 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = picture.at(x, y);
      pixel[0] = static_cast<std::uint8_t>(40 + 160 * x / std::max(1, width - 1));
      pixel[1] = static_cast<std::uint8_t>(40 + 160 * y / std::max(1, height - 1));
      float weight = 0.0f;
      // Where marks overlap the stronger one counts, not their sum, so blue cannot pass 255.
      for (const Point& mark : marks)
        weight = std::max(weight, MarkWeight(std::hypot(x + 0.5f - mark.x, y + 0.5f - mark.y)));
      pixel[2] = static_cast<std::uint8_t>(std::lround(kBackgroundBlue + (255 - kBackgroundBlue) * weight));
    }
  }
  return picture;
}

std::optional<Point> FindMark(const gpu::Image& picture, const Point& expected, int reach) {
  const int cx = static_cast<int>(std::floor(expected.x)), cy = static_cast<int>(std::floor(expected.y));
  double total = 0.0, sx = 0.0, sy = 0.0;
  for (int y = std::max(0, cy - reach); y <= std::min(picture.height - 1, cy + reach); ++y) {
    for (int x = std::max(0, cx - reach); x <= std::min(picture.width - 1, cx + reach); ++x) {
      const int blue = picture.at(x, y)[2];
      // The first eight levels above the background weigh nothing, so slight rounding differences
      // do not pull the centroid: blue 72 still gives 0.
      const double weight = std::max(0, blue - kBackgroundBlue - 8) / double(255 - kBackgroundBlue);
      total += weight;
      sx += weight * (x + 0.5);
      sy += weight * (y + 0.5);
    }
  }
  // Too little blue in the window means no mark; this also keeps the division below away from a
  // total of zero.
  if (total < 1.0) return std::nullopt;
  return Point(static_cast<float>(sx / total), static_cast<float>(sy / total));
}

}  // namespace glimmora::facelift::testing
