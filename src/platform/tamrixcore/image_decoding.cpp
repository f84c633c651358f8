#include "platform/tamrixcore/image_decoding.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace glimmora::tamrixcore {

DecodedImage DecodeImageFile(const std::string& file, bool premultiplyAlpha) {
  DecodedImage image;
  if (file.empty()) {
    image.error = "no file";
    return image;
  }
  int w = 0, h = 0, channels = 0;
  // The failure reason of stb is kept per thread, so threads decoding at once do not mix messages.
  if (!stbi_info(file.c_str(), &w, &h, &channels)) {
    image.error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
    return image;
  }
  if (w > kMaxDecodedSide || h > kMaxDecodedSide) {
    image.error = "an image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large";
    return image;
  }
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    image.error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
    return image;
  }
  image.width = w;
  image.height = h;
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  if (premultiplyAlpha) PremultiplyAlpha(image.pixels);
  return image;
}

void PremultiplyAlpha(std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned alpha = rgba[i + 3];
    for (std::size_t c = 0; c < 3; ++c)
      rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + 127) / 255);
  }
}

}  // namespace glimmora::tamrixcore
