#include "sticker/haircolor/hair_region.h"

#include <algorithm>
#include <cmath>

namespace glimmora::sticker {

std::optional<MaskTexels> LitTexels(const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width < 1 || height < 1 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    return std::nullopt;
  std::optional<MaskTexels> lit;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
      if (row[x * 4] != 0) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    if (!lit) {
      lit = MaskTexels{first, y, last, y};
      continue;
    }
    lit->left = std::min(lit->left, first);
    lit->right = std::max(lit->right, last);
    lit->bottom = y;
  }
  return lit;
}

ViewPixels HairRegion(const tamrixcore::TextureEntity& mask, int width, int height) {
  const ViewPixels whole{0, 0, width, height};
  const std::shared_ptr<const tamrixcore::TextureEntity> shown = mask.Resolve();
  if (!shown) return whole;
  const maths::vector2 size = shown->GetSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  const std::vector<std::uint8_t>& pixels = shown->Pixels();
  if (w < 1 || h < 1 || pixels.size() != static_cast<std::size_t>(w) * h * 4) return whole;
  const std::optional<MaskTexels> lit = LitTexels(pixels, w, h);
  if (!lit) return {};
  // A texel wider on each side (linear filtering reaches a texel's neighbours), in the view's pixels;
  // the mask's rows run from the top, the view's from the bottom.
  const double sx = static_cast<double>(width) / w, sy = static_cast<double>(height) / h;
  const auto column = [&](int texel) { return static_cast<int>(std::floor(texel * sx)); };
  const auto row = [&](int texel) { return static_cast<int>(std::floor((h - texel) * sy)); };
  ViewPixels region{column(lit->left - 1), row(lit->bottom + 2), column(lit->right + 2) + 1,
                    row(lit->top - 1) + 1};
  return Grown(region, 0, width, height);
}

ViewPixels Grown(const ViewPixels& region, int margin, int width, int height) {
  if (region.empty()) return {};
  ViewPixels grown{std::max(region.left - margin, 0), std::max(region.bottom - margin, 0),
                   std::min(region.right + margin, width), std::min(region.top + margin, height)};
  return grown.empty() ? ViewPixels{} : grown;
}

}  // namespace glimmora::sticker
