#pragma once
// CPU images: 8-bit channels, rows top-down, tightly packed. Decoding and encoding with stb.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/corelib/image_limits.h"

namespace glimmora::gpu {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;  // 1, 3 or 4
  std::vector<uint8_t> pixels;

  bool empty() const { return width <= 0 || height <= 0; }
  const uint8_t* at(int x, int y) const {
    return pixels.data() + (static_cast<size_t>(y) * width + x) * channels;
  }
  uint8_t* at(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * channels; }
};

Image MakeImage(int width, int height, int channels, uint8_t fill = 0);

// PNG or JPEG bytes to an image with `channels` channels (0: as stored). Logs and answers nothing on
// bad bytes; `what` names the source in the message. The header is read first: an image the bounds
// refuse (by default the project's largest side and image budget) is never decoded.
std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, int channels, std::string_view what,
                                 const corelib::ImageBounds& bounds = {});

// The largest file read for an image or a shader, in bytes.
inline constexpr std::uint64_t kMaxReadBytes = std::uint64_t{256} << 20;

// Reads a whole regular file of at most kMaxReadBytes (never waiting on a FIFO or a device); nothing
// (and a logged error) when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

std::optional<Image> LoadImageFile(const std::string& path, int channels = 4,
                                   const corelib::ImageBounds& bounds = {});

// Why the image file at `path` cannot be taken: it cannot be read as a regular file, is not an image,
// or its header claims a size the bounds refuse. Empty when it can. Only the header is decoded.
std::string CheckImageFile(const std::string& path, const corelib::ImageBounds& bounds = {});

// How hard the PNG encoder works. Small: stb's encoder (its filter choice, zlib level 8), for images
// kept or compared. Fast: libpng at zlib level 1 with the "up" filter, about ten times faster for a
// camera frame and about twice the bytes, for frames written as they are drawn.
enum class PngEncoding { Small, Fast };
bool WritePng(const std::string& path, const Image& image, PngEncoding encoding = PngEncoding::Small);
std::vector<uint8_t> EncodePng(const Image& image, PngEncoding encoding = PngEncoding::Small);
// Baseline JPEG, quality 1 to 100 (alpha is dropped).
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality = 95);

}  // namespace glimmora::gpu
