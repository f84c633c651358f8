/*
 * Both checks return the reason as text, with an empty string meaning accepted; the size check has
 * to come first, because the plane check multiplies stride by rows and relies on bounded sides.
 */
#include "embedding/picture_bounds.h"

#include <limits>

namespace glimmora::embedding {

std::string PictureSizeRefusal(const corelib::ImageBounds& bounds, std::int64_t width, std::int64_t height,
                               int channels) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width < 1 || height < 1) return "a picture of " + size + " pixels has no size";
  if (width > bounds.maxSide || height > bounds.maxSide)
    return "a picture of " + size + " pixels is larger than the largest side of " +
           std::to_string(bounds.maxSide);
  // The 64-bit sides are narrowed only here, after both have been held between 1 and maxSide.
  return bounds.RefusalOf(static_cast<int>(width), static_cast<int>(height), channels);
}

std::string PlaneRefusal(const PlaneShape& plane, const std::string& name) {
  if (plane.stride < 0) return name + " has a negative stride of " + std::to_string(plane.stride);
  const std::int64_t stride = StrideOf(plane);
  if (stride < plane.rowBytes)
    return name + "'s stride of " + std::to_string(stride) + " bytes is shorter than its row of " +
           std::to_string(plane.rowBytes) + " bytes";
  // The sides are bounded before a plane is checked, and a stride is an int: the product fits.
  const auto needed = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(plane.rows);
  // The last row counts with its full stride: 480 rows of 640 bytes need 307200, so a length of
  // 307199 is refused even if rowBytes is 600. A length of 0 skips the comparison.
  if (plane.length != 0 && static_cast<std::uint64_t>(plane.length) < needed)
    return name + " of " + std::to_string(plane.length) + " bytes is shorter than its " +
           std::to_string(plane.rows) + " rows of " + std::to_string(stride) + " bytes";
  return {};
}

}  // namespace glimmora::embedding
