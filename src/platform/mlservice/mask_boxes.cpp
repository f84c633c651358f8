/*
 * Scans the mask once, row by row, and widens a box around the pixels that reach the threshold.
 */
#include "platform/mlservice/mask_boxes.h"

#include <algorithm>

namespace glimmora::mlservice {

Points BoxAroundMask(const tamrixcore::PixelStream& mask, std::uint8_t threshold) {
  const int stride = mask.format == tamrixcore::PF_L8 ? 1 : mask.format == tamrixcore::PF_R8G8B8A8 ? 4 : 0;
  const int width = static_cast<int>(mask.size.x), height = static_cast<int>(mask.size.y);
  // The product is widened to size_t first, so a large mask cannot overflow int.
  if (stride == 0 || width <= 0 || height <= 0 ||
      mask.pixels.size() < static_cast<std::size_t>(width) * height * stride)
    return {};
  // Starting inside out, the first matching pixel sets all four edges; right stays -1 if none
  // matches.
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = mask.pixels.data() + static_cast<std::size_t>(y) * width * stride;
    for (int x = 0; x < width; ++x) {
      if (row[static_cast<std::size_t>(x) * stride] < threshold) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  // Both edges are inclusive, hence the 1: columns 3 to 5 make a width of 3.
  return {maths::vector2(static_cast<float>(left), static_cast<float>(top)),
          maths::vector2(static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1))};
}

}  // namespace glimmora::mlservice
