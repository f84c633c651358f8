/*
 * Converts between pixels and relative coordinates and cuts a four-cornered shape into a grid for
 * drawing. The size fixed at construction is the divisor in both conversions, so it is made usable
 * before anything else runs. PushSquare stores converted corners and builds the grid from those,
 * not from the pixels.
 */
#include "filter/stylish/square_info.h"

#include <cmath>

#include "core/logging.h"

namespace glimmora::filter {
namespace {

// NaN and infinity fail this test too and become 1.
float Positive(float side) {
  return std::isfinite(side) && side > 0.0f ? side : 1.0f;
}

}  // namespace

SquareInfo::SquareInfo(maths::vector2 size) : size_(Positive(size.x), Positive(size.y)) {
  if (size_ != size)
    core::ERROR("squareinfo: the size " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                " is not positive; 1 pixel is taken for a side that is not");
}

maths::vector2 SquareInfo::ToRelativeCoordinates(maths::vector2 pixel) const {
  return {pixel.x / size_.x * 2.0f - 1.0f, 1.0f - pixel.y / size_.y * 2.0f};
}

maths::vector2 SquareInfo::ToPixelCoordinates(maths::vector2 relative) const {
  return {(relative.x + 1.0f) / 2.0f * size_.x, (1.0f - relative.y) / 2.0f * size_.y};
}

void SquareInfo::PushSquare(maths::vector2 p1, maths::vector2 p2, maths::vector2 p3, maths::vector2 p4) {
  // The corners go row by row, not around the outline: p1 and p2 begin and end the first row, p3
  // and p4 the last.
  square_ = {ToRelativeCoordinates(p1), ToRelativeCoordinates(p2), ToRelativeCoordinates(p3),
             ToRelativeCoordinates(p4)};
  tessellation_.points.clear();
  tessellation_.texcoords.clear();
  for (int i = 0; i <= split_h; ++i) {
    const float v = static_cast<float>(i) / split_h;
    const maths::vector2 left = square_[0] + (square_[2] - square_[0]) * v;
    const maths::vector2 right = square_[1] + (square_[3] - square_[1]) * v;
    for (int j = 0; j <= split_w; ++j) {
      const float u = static_cast<float>(j) / split_w;
      tessellation_.points.push_back(left + (right - left) * u);
      tessellation_.texcoords.emplace_back(u, v);
    }
  }
}

}  // namespace glimmora::filter
