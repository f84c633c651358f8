#pragma once
// CPU images: 8-bit channels, rows top-down, tightly packed. Decoding and encoding with stb.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// The largest side an image may have (the device's largest texture).
inline constexpr int kMaxImageSide = 16384;

Image MakeImage(int width, int height, int channels, uint8_t fill = 0);

// PNG or JPEG bytes to an image with `channels` channels (0: as stored). Logs and answers nothing on
// bad bytes; `what` names the source in the message.
std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, int channels, std::string_view what);

// Reads a whole file; nothing (and a logged error) when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

std::optional<Image> LoadImageFile(const std::string& path, int channels = 4);

bool WritePng(const std::string& path, const Image& image);
std::vector<uint8_t> EncodePng(const Image& image);
// Baseline JPEG, quality 1 to 100 (alpha is dropped).
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality = 95);

}  // namespace glimmora::gpu
