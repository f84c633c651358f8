#pragma once
// Decoding image files (PNG, JPEG, ...) into RGBA8 pixels, apart from any engine state: it may run on
// any thread, so service threads decode with it and hand the pixels to the script thread, where the
// texture is made from them.
#include <cstdint>
#include <string>
#include <vector>

namespace glimmora::tamrixcore {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, top row first
  std::string error;                 // why it failed; empty when it worked
  bool ok() const { return error.empty() && width > 0 && height > 0; }
};

// The largest side an image may have (the device's largest texture); larger files are refused.
inline constexpr int kMaxDecodedSide = 16384;

// Reads and decodes an operating-system path (resolve prefixed paths first).
DecodedImage DecodeImageFile(const std::string& file, bool premultiplyAlpha = false);
// Multiplies each pixel's colour by its alpha (rounded), in place.
void PremultiplyAlpha(std::vector<std::uint8_t>& rgba);

}  // namespace glimmora::tamrixcore
