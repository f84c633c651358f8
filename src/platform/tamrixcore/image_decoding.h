#pragma once
// Decoding image files (PNG, JPEG, ...) into RGBA8 pixels, apart from any engine state: it may run on
// any thread, so service threads decode with it and hand the pixels to the script thread, where the
// texture is made from them. The header is read first: an image the bounds refuse is never decoded.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/corelib/beneath_open.h"
#include "platform/corelib/image_limits.h"

namespace glimmora::tamrixcore {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, top row first
  std::string error;                 // why it failed; empty when it worked
  bool ok() const { return error.empty() && width > 0 && height > 0; }
};

// The largest image file read for decoding, in bytes.
inline constexpr std::uint64_t kMaxImageFileBytes = std::uint64_t{256} << 20;

// Decodes the bytes of an image file.
DecodedImage DecodeImageBytes(std::span<const std::uint8_t> bytes, const corelib::ImageBounds& bounds,
                              bool premultiplyAlpha = false);
// Reads and decodes a file, opened inside its folder (IFileSystem::Confine gives it for a path).
DecodedImage DecodeImageFile(const corelib::ConfinedPath& file, const corelib::ImageBounds& bounds,
                             bool premultiplyAlpha = false);
// Multiplies each pixel's colour by its alpha (rounded), in place.
void PremultiplyAlpha(std::vector<std::uint8_t>& rgba);

}  // namespace glimmora::tamrixcore
