#pragma once
// PixelStream: pixels in memory with their size and format, rows top first: a camera frame as the
// detection sources hand it out, a mask as a detector answers it. Streams are shared read-only
// (PixelStreamPtr); whoever changes pixels makes a new stream.
#include <cstdint>
#include <memory>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/engine_constants.h"

namespace glimmora::tamrixcore {

struct PixelStream {
  maths::vector2 size{0.0f, 0.0f};
  PixelFormat format = PF_R8G8B8A8;
  std::vector<std::uint8_t> pixels;

  maths::vector2 GetSize() const { return size; }
};

using PixelStreamPtr = std::shared_ptr<const PixelStream>;

// Bytes per pixel of the formats a stream holds: 4 (PF_R8G8B8A8), 3 (PF_R8G8B8), 1 (PF_L8); 0 for
// any other format.
int BytesPerPixel(PixelFormat format);

// Whether the pixels fill the size exactly in the format (a size of at least 1 x 1).
bool IsWellFormed(const PixelStream& stream);

// A stream of the size and format with every byte `value`; null for a size below 1 x 1 or a format
// without a byte size.
PixelStreamPtr MakeConstStream(int width, int height, PixelFormat format, std::uint8_t value);

// The pixels as RGBA8, what a texture buffer holds: a one-channel value goes into all four
// channels (a mask reads the same from red and from alpha), RGB gains an opaque alpha. Empty for a
// stream that is not well formed.
std::vector<std::uint8_t> ToRGBA8(const PixelStream& stream);
// The same into `rgba`, whose memory is reused when it already has the room (a mask of each frame
// into the texture of the last one).
void ToRGBA8Into(const PixelStream& stream, std::vector<std::uint8_t>& rgba);

}  // namespace glimmora::tamrixcore
