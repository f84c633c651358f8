/*
 * Moves images between encoded bytes and plain 8-bit pixels. Reading goes from a size-limited file
 * read through a header check to the full decode, and a failure at any step is logged and ends in
 * nullopt. Writing checks the image, then lets stb or libpng append its output to a byte vector
 * through a callback. An empty vector is the encoders' sign of failure, which WritePng relies on.
 * CheckImageFile stands apart: it returns its reason as text and logs nothing itself.
 */
#include "platform/gpu/image.h"

#include <png.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <fstream>

#include "platform/corelib/beneath_open.h"
#include "platform/corelib/log.h"

namespace glimmora::gpu {

Image MakeImage(int width, int height, int channels, uint8_t fill) {
  Image image;
  image.width = width;
  image.height = height;
  image.channels = channels;
  // The cast comes first so that the whole product is computed in size_t. The fill goes to every
  // byte, alpha included: 2x2 with 4 channels is 16 bytes, and a fill of 0 is transparent black.
  image.pixels.assign(static_cast<size_t>(width) * height * channels, fill);
  return image;
}

std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, int channels, std::string_view what,
                                 const corelib::ImageBounds& bounds) {
  // stb takes the length as an int, so a larger buffer could not be described to it.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    corelib::LogError("image " + std::string(what) + " is empty or too large");
    return std::nullopt;
  }
  int width = 0, height = 0, stored = 0;
  // The header is read first, so that a file claiming a huge size is refused before any pixel
  // memory is taken.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &stored)) {
    corelib::LogError("image " + std::string(what) + " cannot be decoded: " + stbi_failure_reason());
    return std::nullopt;
  }
  // The bounds are asked about the channels that will be held in memory, not those in the file: a
  // grey 1000x1000 image requested with 4 channels takes 4,000,000 bytes, not 1,000,000.
  const int decodedChannels = channels ? channels : stored;
  if (std::string refusal = bounds.RefusalOf(width, height, decodedChannels); !refusal.empty()) {
    corelib::LogError("image " + std::string(what) + " is too large (" + std::to_string(width) + "x" +
                      std::to_string(height) + "): " + refusal);
    return std::nullopt;
  }
  stbi_uc* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &stored, channels);
  if (!data) {
    corelib::LogError("image " + std::string(what) + " cannot be decoded: " + stbi_failure_reason());
    return std::nullopt;
  }
  Image image;
  image.width = width;
  image.height = height;
  // stb reports the file's own channel count in stored even when it converts, so a requested count
  // takes precedence.
  image.channels = channels ? channels : stored;
  // The pixels are copied because stb's buffer has to go back through stbi_image_free.
  image.pixels.assign(data, data + static_cast<size_t>(width) * height * image.channels);
  stbi_image_free(data);
  return image;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  std::string error;
  std::optional<std::vector<uint8_t>> bytes = corelib::ReadConfined({{}, path}, kMaxReadBytes, error);
  if (!bytes) corelib::LogError("file " + path + " cannot be read: " + error);
  return bytes;
}

std::optional<Image> LoadImageFile(const std::string& path, int channels,
                                   const corelib::ImageBounds& bounds) {
  auto bytes = ReadFileBytes(path);
  // ReadFileBytes has already logged the reason.
  if (!bytes) return std::nullopt;
  return DecodeImage(*bytes, channels, path, bounds);
}

std::string CheckImageFile(const std::string& path, const corelib::ImageBounds& bounds) {
  std::string error;
  const std::optional<std::vector<uint8_t>> bytes = corelib::ReadConfined({{}, path}, kMaxReadBytes, error);
  if (!bytes) return "cannot be read: " + error;
  int width = 0, height = 0, stored = 0;
  if (bytes->empty() || bytes->size() > static_cast<size_t>(INT_MAX) ||
      !stbi_info_from_memory(bytes->data(), static_cast<int>(bytes->size()), &width, &height, &stored))
    return "not an image that can be read";
  return bounds.RefusalOf(width, height);
}

namespace {
// stb hands over its output in pieces, so each call adds to the end of the vector passed as
// context.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// The encoders read width * height * channels bytes without knowing the vector's size, so the two
// must agree exactly: 2x2 with 3 channels needs 12 bytes. The channel range also keeps the colour
// type lookup in EncodeFastPng within its table.
bool Valid(const Image& image) {
  return !image.empty() && image.channels >= 1 && image.channels <= 4 &&
         image.pixels.size() == static_cast<size_t>(image.width) * image.height * image.channels;
}

void AppendPngBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Memory needs no flush, but a null callback would make libpng fall back on its own, which takes
// the io pointer for a FILE.
void FlushNothing(png_structp) {}

// libpng reports a failure by a long jump back here: the frames between hold nothing to destroy.
bool EncodeFastPng(const Image& image, std::vector<uint8_t>* out) {
  // Indexed by channels - 1: 3 channels pick entry 2, RGB.
  static constexpr int kColourTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                         PNG_COLOR_TYPE_RGB_ALPHA};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // The jump target has to be set before the first libpng call that can fail by jumping. png and
  // info are not changed after it, so both still hold their values when the jump lands here and
  // can be freed.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, &AppendPngBytes, &FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               kColourTypes[image.channels - 1], PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Level and filter must be chosen before the header and rows are written. The "up" filter stores
  // each byte as its difference from the one above.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(image.width) * image.channels;
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, image.pixels.data() + stride * static_cast<size_t>(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

std::vector<uint8_t> EncodePng(const Image& image, PngEncoding encoding) {
  std::vector<uint8_t> out;
  if (!Valid(image)) {
    corelib::LogError("PNG encoding: the image is empty or its pixels do not match its size");
    return out;
  }
  const bool encoded =
      encoding == PngEncoding::Fast
          ? EncodeFastPng(image, &out)
          : stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, image.channels,
                                   image.pixels.data(), image.width * image.channels) != 0;
  // A failed encoder may have appended some bytes already; clearing them keeps "empty" the one
  // sign of failure.
  if (!encoded) {
    corelib::LogError("PNG encoding failed");
    out.clear();
  }
  return out;
}

std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
  std::vector<uint8_t> out;
  if (!Valid(image)) {
    corelib::LogError("JPEG encoding: the image is empty or its pixels do not match its size");
    return out;
  }
  // Quality is clamped rather than refused: 0 becomes 1 and 250 becomes 100.
  if (!stbi_write_jpg_to_func(AppendBytes, &out, image.width, image.height, image.channels,
                              image.pixels.data(), std::clamp(quality, 1, 100))) {
    corelib::LogError("JPEG encoding failed");
    out.clear();
  }
  return out;
}

bool WritePng(const std::string& path, const Image& image, PngEncoding encoding) {
  std::vector<uint8_t> bytes = EncodePng(image, encoding);
  // Leaving before the file is opened keeps a failed encoding from truncating a file already at
  // the path.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    corelib::LogError("PNG " + path + " cannot be written");
    return false;
  }
  return true;
}

}  // namespace glimmora::gpu
