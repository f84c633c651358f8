/*
 * Turns the bytes of an image file into RGBA8 pixels by one of two routes. DecodeImageBytes reads
 * the header with stb and asks the bounds about the size, then sends PNG data to libpng and other
 * formats to stb; DecodeImageFile only reads the file and passes its bytes on. Failures come back
 * as text in the result's error. No state is shared between calls except stb's failure reason,
 * kept per thread.
 */
#include "platform/tamrixcore/image_decoding.h"

#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace glimmora::tamrixcore {
namespace {

// A PNG read row by row with libpng straight into the picture's own buffer, converted as stb
// converts (palettes and grey expanded, 16-bit channels cut to 8, an opaque alpha added, no gamma
// applied): the decode holds the picture once, not the whole inflated file beside it.
struct PngSource {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t size) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // Compared with what is left rather than as at + size, which could overflow. `at` never passes
  // the end, so the subtraction cannot wrap.
  if (size > source->bytes.size() - source->at) png_error(png, "the file ends inside the image");
  std::memcpy(out, source->bytes.data() + source->at, size);
  source->at += size;
}

void PngFailure(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message ? message : "not a PNG image";
  // libpng requires that an error handler does not return, so this jumps to the setjmp in
  // DecodePng. The message is copied first.
  png_longjmp(png, 1);
}

void PngWarningIgnored(png_structp, png_const_charp) {}

bool IsPng(std::span<const std::uint8_t> bytes) {
  // The length is tested first because the signature check reads eight bytes.
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

// Decodes into `image`; false with the reason in image.error.
bool DecodePng(std::span<const std::uint8_t> bytes, const corelib::ImageBounds& bounds, DecodedImage& image) {
  std::string failure;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, PngFailure, PngWarningIgnored);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    // Reached with no reader or with a reader but no info; the destroy call accepts a pointer to a
    // null reader.
    png_destroy_read_struct(&png, nullptr, nullptr);
    image.error = "the PNG reader cannot be made";
    return false;
  }
  PngSource source{bytes, 0};
  std::vector<png_bytep> rows;
  // Nothing that needs a destructor is made between here and the reads that may jump back.
  volatile bool done = false;
  // The direct call gives 0; a libpng error inside the block returns here with 1, skips the block
  // and reaches the shared cleanup with `done` still false.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &source, ReadPngBytes);
    png_read_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    // `failure` holds either the refusal of the bounds or the message stored by PngFailure, so the
    // code after the cleanup reports both alike.
    failure = bounds.RefusalOf(width, height);
    if (failure.empty()) {
      // These conversions must be set before png_read_update_info. Together they make every row
      // four bytes per pixel, which the buffer size below relies on.
      png_set_expand(png);
      png_set_strip_16(png);
      png_set_gray_to_rgb(png);
      png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
      png_set_interlace_handling(png);
      png_read_update_info(png, info);
      // Sized before the row pointers are taken, because a later resize could move the buffer. A
      // picture 2 wide and 3 high takes 24 bytes, and its row 1 starts at byte 8.
      image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
      rows.resize(static_cast<std::size_t>(height));
      for (int y = 0; y < height; ++y)
        rows[y] = image.pixels.data() + static_cast<std::size_t>(y) * width * 4;
      png_read_image(png, rows.data());
      image.width = width;
      image.height = height;
      done = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!done) {
    // Drops rows already decoded, so a failed result carries no pixels or size.
    image = DecodedImage{};
    image.error = failure.empty() ? std::string("not a PNG image") : failure;
  }
  return done;
}

std::string FailureReason() {
  // The failure reason of stb is kept per thread, so threads decoding at once do not mix messages.
  return stbi_failure_reason() ? stbi_failure_reason() : "not an image";
}

}  // namespace

DecodedImage DecodeImageBytes(std::span<const std::uint8_t> bytes, const corelib::ImageBounds& bounds,
                              bool premultiplyAlpha) {
  DecodedImage image;
  // stb takes the length as an int, so a larger file must be refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    image.error = bytes.empty() ? "the file is empty" : "the file is too large";
    return image;
  }
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    image.error = FailureReason();
    return image;
  }
  if (std::string refusal = bounds.RefusalOf(w, h); !refusal.empty()) {
    image.error = std::move(refusal);
    return image;
  }
  if (IsPng(bytes)) {
    if (DecodePng(bytes, bounds, image) && premultiplyAlpha) PremultiplyAlpha(image.pixels);
    return image;
  }
  // The last argument makes stb deliver four channels, while `channels` receives the file's own
  // count; the copy below therefore multiplies by 4.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!data) {
    image.error = FailureReason();
    return image;
  }
  image.width = w;
  image.height = h;
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  if (premultiplyAlpha) PremultiplyAlpha(image.pixels);
  return image;
}

DecodedImage DecodeImageFile(const corelib::ConfinedPath& file, const corelib::ImageBounds& bounds,
                             bool premultiplyAlpha) {
  DecodedImage image;
  if (file.relative.empty() && file.folder.empty()) {
    image.error = "no file";
    return image;
  }
  std::string error;
  const std::optional<std::vector<std::uint8_t>> bytes =
      corelib::ReadConfined(file, kMaxImageFileBytes, error);
  if (!bytes) {
    image.error = error;
    return image;
  }
  return DecodeImageBytes(*bytes, bounds, premultiplyAlpha);
}

void PremultiplyAlpha(std::vector<std::uint8_t>& rgba) {
  // Testing i + 3 leaves an incomplete last pixel untouched.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned alpha = rgba[i + 3];
    // Adding 127 before the division rounds to nearest: colour 201 at alpha 128 gives 25728 + 127
    // = 25855, and 25855 / 255 is 101, where plain division gives 100.
    for (std::size_t c = 0; c < 3; ++c)
      rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + 127) / 255);
  }
}

}  // namespace glimmora::tamrixcore
