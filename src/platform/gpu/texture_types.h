#pragma once
// Texture descriptions: pixel formats, wrap and filter modes, and what a texture is made from.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace glimmora::gpu {

enum class PixelFormat {
  Auto,  // as the source gives it (files decode to RGBA8)
  R8,
  RGB8,
  RGBA8,
  RGBA16F,  // half-float colour, for HDR chains
  Depth24Stencil8,
  RG11B10F,  // packed floating-point red, green and blue (no alpha: reads as 1)
  RGBA32F,   // full-float colour
};

int BytesPerPixel(PixelFormat format);  // 0 for Auto and the depth format
int ChannelCount(PixelFormat format);

// ClampToBorder samples a transparent black border outside [0, 1] (clamped to the edge on a context
// without a border clamp).
enum class Wrap { ClampToEdge, Repeat, MirroredRepeat, ClampToBorder };

enum class Filter {
  Nearest,
  Linear,
  NearestMipmapNearest,
  LinearMipmapNearest,
  NearestMipmapLinear,
  LinearMipmapLinear
};

bool UsesMipmaps(Filter filter);

struct Sampling {
  Wrap wrap_s = Wrap::ClampToEdge;
  Wrap wrap_t = Wrap::ClampToEdge;
  Filter min_filter = Filter::Linear;
  Filter mag_filter = Filter::Linear;
  friend bool operator==(const Sampling&, const Sampling&) = default;
};

// A texture read from an image file (PNG or JPEG). With keep_source the file's bytes stay with the
// texture (GetSourceBytes); mipmaps are built when asked for or when the minifying filter needs them.
struct TextureFileOptions {
  Sampling sampling;
  bool mipmaps = false;
  bool keep_source = false;
};

// Pixels handed over by the caller, rows top-down, tightly packed: owned by the buffer, or borrowed
// from their owner for the length of the call (`borrowed`, when `pixels` is empty), so that an upload
// of a large picture takes no copy of it.
struct TextureBuffer {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::RGBA8;
  std::vector<uint8_t> pixels;
  std::span<const uint8_t> borrowed{};
  std::span<const uint8_t> Bytes() const {
    return pixels.empty() ? borrowed : std::span<const uint8_t>(pixels);
  }
};

// The six faces of a cube texture in GL's order: +x, -x, +y, -y, +z, -z. Square, of one size and
// format, rows top-down as every picture.
using CubeFaces = std::array<TextureBuffer, 6>;

struct TextureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const TextureSize&, const TextureSize&) = default;
};

}  // namespace glimmora::gpu
