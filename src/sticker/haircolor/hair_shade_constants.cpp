/*
 * Works out two shader uniforms ahead of drawing; the functions share no state.
 */
#include "sticker/haircolor/hair_shade_constants.h"

#include <algorithm>
#include <cmath>

namespace glimmora::sticker {

float LevelsPower(double midTone) {
  // The clamp keeps log(mid) finite and non-zero; a mid-tone of 0.25 gives 0.5.
  const double mid = std::clamp(static_cast<double>(static_cast<float>(midTone)), 0.01, 0.99);
  return static_cast<float>(std::log(0.5) / std::log(mid));
}

maths::vector2 LutTiles(int width, int height) {
  if (width < 1 || height < 1) return maths::vector2(0.0f);
  // Width 512 gives 64 cells, 8 per row, 8 rows: height 512 at least.
  const int cells = static_cast<int>(std::floor(std::pow(static_cast<double>(width), 2.0 / 3.0) + 0.5));
  if (cells < 2) return maths::vector2(0.0f);
  const int perRow = width / cells;
  const int rows = (cells + perRow - 1) / perRow;
  if (perRow * cells != width || height < rows * cells) return maths::vector2(0.0f);
  return {static_cast<float>(cells), static_cast<float>(perRow)};
}

}  // namespace glimmora::sticker
