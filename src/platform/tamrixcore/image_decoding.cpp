#include "platform/tamrixcore/image_decoding.h"

#include <climits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace glimmora::tamrixcore {
namespace {

std::string FailureReason() {
  // The failure reason of stb is kept per thread, so threads decoding at once do not mix messages.
  return stbi_failure_reason() ? stbi_failure_reason() : "not an image";
}

}  // namespace

DecodedImage DecodeImageBytes(std::span<const std::uint8_t> bytes, const corelib::ImageBounds& bounds,
                              bool premultiplyAlpha) {
  DecodedImage image;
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
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned alpha = rgba[i + 3];
    for (std::size_t c = 0; c < 3; ++c)
      rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + 127) / 255);
  }
}

}  // namespace glimmora::tamrixcore
