#include "platform/corelib/image_limits.h"

#include <algorithm>

namespace glimmora::corelib {

std::string ImageBounds::RefusalOf(int width, int height, int channels) const {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width <= 0 || height <= 0) return "an image of " + size + " pixels has no pixels";
  if (width > maxSide || height > maxSide)
    return "an image of " + size + " pixels is larger than the largest side of " + std::to_string(maxSide);
  const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                              static_cast<std::uint64_t>(channels);
  if (bytes > maxDecodedBytes)
    return "an image of " + size + " pixels takes " + std::to_string(bytes) +
           " bytes decoded, more than the image budget of " + std::to_string(maxDecodedBytes) + " bytes";
  return {};
}

void ImageLimits::SetDeviceLimit(int maxTextureSide) {
  if (maxTextureSide > 0) maxSide_ = std::min(maxTextureSide, kImageSideLimit);
}

void ImageLimits::SetPackageBudget(std::uint64_t bytes) {
  budget_ = bytes;
}

ImageBounds ImageLimits::Bounds() const {
  return {maxSide_.load(), budget_.load()};
}

}  // namespace glimmora::corelib
