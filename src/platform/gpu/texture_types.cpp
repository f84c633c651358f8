/*
 * Stateless lookups that size a pixel format in bytes and channels and tell which filters read mip
 * levels.
 */
#include "platform/gpu/texture_types.h"

namespace glimmora::gpu {

int BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::R8:
      return 1;
    case PixelFormat::RGB8:
      return 3;
    case PixelFormat::RGBA8:
      return 4;
    // Four channels of two bytes each.
    case PixelFormat::RGBA16F:
      return 8;
    // 11 + 11 + 10 bits pack three channels into one 32-bit word, so bytes do not follow from
    // ChannelCount.
    case PixelFormat::RG11B10F:
      return 4;
    case PixelFormat::RGBA32F:
      return 16;
    case PixelFormat::Auto:
    case PixelFormat::Depth24Stencil8:
      return 0;
  }
  return 0;
}

int ChannelCount(PixelFormat format) {
  switch (format) {
    case PixelFormat::R8:
      return 1;
    case PixelFormat::RGB8:
      return 3;
    case PixelFormat::RG11B10F:
      return 3;
    case PixelFormat::RGBA8:
    case PixelFormat::RGBA16F:
    case PixelFormat::RGBA32F:
      return 4;
    case PixelFormat::Auto:
    case PixelFormat::Depth24Stencil8:
      return 0;
  }
  return 0;
}

bool UsesMipmaps(Filter filter) {
  return filter != Filter::Nearest && filter != Filter::Linear;
}

}  // namespace glimmora::gpu
