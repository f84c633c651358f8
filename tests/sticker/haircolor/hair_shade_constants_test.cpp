// The change-colour pass's frame constants, predicted from their definitions: the mid-tone maps to
// 0.5 through the levels' exponent, and a table's layout is N tiles of N x N with N^3 colours.
#include "sticker/haircolor/hair_shade_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace glimmora::sticker {
namespace {

TEST(HairShadeConstants, TheLevelsExponentMapsTheMidToneToAHalf) {
  struct Case {
    double mid;
    double held;  // the mid-tone the exponent is taken for
  };
  const Case cases[] = {{0.5, 0.5},  {0.25, 0.25}, {0.3, 0.3},  {0.8, 0.8},
                        {0.0, 0.01}, {-1.0, 0.01}, {1.0, 0.99}, {3.0, 0.99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mid);
    const float power = LevelsPower(c.mid);
    EXPECT_NEAR(std::pow(c.held, power), 0.5, 1e-5);
  }
  EXPECT_FLOAT_EQ(LevelsPower(0.5), 1.0f);
}

TEST(HairShadeConstants, ATableGivesItsTilesOrNoneWhenItHoldsNoLayout) {
  struct Case {
    int width, height;
    float cells, perRow;
  };
  const Case cases[] = {
      {64, 64, 16, 4},    // 16 tiles of 16 x 16, four to a row
      {512, 512, 64, 8},  // 64 tiles of 64 x 64
      {8, 8, 4, 2},       // the smallest square one
      {64, 80, 16, 4},    // rows to spare
      {64, 32, 0, 0},     // too few rows of tiles
      {100, 100, 0, 0},   // 22 tiles of 22 do not fill 100 columns
      {1, 1, 0, 0},       // a single colour
      {0, 0, 0, 0},       // no image
      {4096, 64, 0, 0},   // one row of 16 tiles: its width reads as 256 tiles
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const maths::vector2 tiles = LutTiles(c.width, c.height);
    EXPECT_EQ(tiles.x, c.cells);
    EXPECT_EQ(tiles.y, c.perRow);
    if (tiles.x > 0) {
      EXPECT_EQ(tiles.x * tiles.y, static_cast<float>(c.width));
      EXPECT_LE(std::ceil(tiles.x / tiles.y) * tiles.x, static_cast<float>(c.height));
    }
  }
}

}  // namespace
}  // namespace glimmora::sticker
