#pragma once
// How large an image the runtime decodes. An image's header is read before its pixels, and an image
// is refused (never decoded) when a side is larger than the largest side, or when its decoded pixels
// would take more than the package's image budget. The largest side is the project's limit of 8192,
// lowered to the GPU device's largest texture when a device reports a smaller one.
//
// ImageLimits is a service of the runtime; decoders on worker threads are handed its ImageBounds.
#include <atomic>
#include <cstdint>
#include <string>

namespace glimmora::corelib {

// The project's largest image side.
inline constexpr int kImageSideLimit = 8192;
// The image budget of a package unless set otherwise: one image of 8192 x 8192 RGBA8 pixels.
inline constexpr std::uint64_t kDefaultImageBudget = std::uint64_t{256} << 20;

struct ImageBounds {
  int maxSide = kImageSideLimit;
  std::uint64_t maxDecodedBytes = kDefaultImageBudget;

  // Why an image of this size, decoded to `channels` 8-bit channels, is refused; empty when it is
  // taken. A side that is not positive is refused too.
  std::string RefusalOf(int width, int height, int channels = 4) const;
};

class ImageLimits {
 public:
  // The device's largest texture side (GL_MAX_TEXTURE_SIZE); the largest side becomes the smaller of
  // it and the project's limit. A side that is not positive is ignored.
  void SetDeviceLimit(int maxTextureSide);
  // The largest decoded size of one image of a package, in bytes.
  void SetPackageBudget(std::uint64_t bytes);
  ImageBounds Bounds() const;

 private:
  std::atomic<int> maxSide_{kImageSideLimit};
  std::atomic<std::uint64_t> budget_{kDefaultImageBudget};
};

}  // namespace glimmora::corelib
