/*
 * Checks, makes and converts blocks of pixels in memory. BytesPerPixel is the base of the rest: a
 * format it answers 0 for is refused by the maker and fails the well-formed check. The conversion
 * to RGBA8 runs that check first, so its loop can index the pixels without further tests.
 */
#include "platform/tamrixcore/pixel_stream.h"

#include <cmath>

namespace glimmora::tamrixcore {

int BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PF_R8G8B8A8:
      return 4;
    case PF_R8G8B8:
      return 3;
    case PF_L8:
      return 1;
    default:
      return 0;
  }
}

bool IsWellFormed(const PixelStream& stream) {
  const double w = stream.size.x, h = stream.size.y;
  const int bytes = BytesPerPixel(stream.format);
  // The comparison is negated so that a NaN size fails it too; a fractional size such as 2.5 fails
  // against its floor.
  if (!(w >= 1 && h >= 1) || w != std::floor(w) || h != std::floor(h) || bytes == 0) return false;
  return static_cast<double>(stream.pixels.size()) == w * h * bytes;
}

PixelStreamPtr MakeConstStream(int width, int height, PixelFormat format, std::uint8_t value) {
  const int bytes = BytesPerPixel(format);
  if (width < 1 || height < 1 || bytes == 0) return nullptr;
  auto stream = std::make_shared<PixelStream>();
  stream->size = maths::vector2(static_cast<float>(width), static_cast<float>(height));
  stream->format = format;
  // Widened to size_t before the multiplication, since a large size can pass the range of int.
  stream->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * bytes, value);
  return stream;
}

std::vector<std::uint8_t> ToRGBA8(const PixelStream& stream) {
  std::vector<std::uint8_t> rgba;
  ToRGBA8Into(stream, rgba);
  return rgba;
}

void ToRGBA8Into(const PixelStream& stream, std::vector<std::uint8_t>& rgba) {
  if (!IsWellFormed(stream)) {
    rgba.clear();
    return;
  }
  if (stream.format == PF_R8G8B8A8) {
    rgba.assign(stream.pixels.begin(), stream.pixels.end());
    return;
  }
  const size_t bytes = static_cast<size_t>(BytesPerPixel(stream.format));
  // Divides without remainder after the check: 2 x 2 RGB pixels are 12 bytes, so count is 4 and
  // rgba gets 16 bytes.
  const size_t count = stream.pixels.size() / bytes;
  rgba.resize(count * 4);  // a buffer of the size already takes no new memory
  for (size_t i = 0; i < count; ++i) {
    const std::uint8_t* from = &stream.pixels[i * bytes];
    std::uint8_t* to = &rgba[i * 4];
    if (bytes == 1) {
      to[0] = to[1] = to[2] = to[3] = from[0];
    } else {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = 255;
    }
  }
}

}  // namespace glimmora::tamrixcore
