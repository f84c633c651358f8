// The part of the view the hair passes draw over, predicted from the mask's linear filtering: a view
// pixel whose centre reads the mask within a texel of a lit texel can show hair, so it lies in the
// region; the region reaches no further than a texel and a pixel beyond the lit texels.
#include "sticker/haircolor/hair_region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/tamrixcore/metadata.h"

namespace glimmora::sticker {
namespace {

// A mask of w x h texels with the given texels lit (red 255), others black; (x, y) from the top left.
struct Lit {
  int x, y;
  std::uint8_t red = 255, green = 255;
};

std::vector<std::uint8_t> MaskPixels(int w, int h, const std::vector<Lit>& lit) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  for (const Lit& t : lit) {
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(t.y) * w + t.x) * 4];
    p[0] = t.red;
    p[1] = t.green;
    p[2] = t.green;
  }
  return pixels;
}

tamrixcore::TexturePtr MaskTexture(int w, int h, const std::vector<Lit>& lit) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(w, h), MaskPixels(w, h, lit)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  EXPECT_TRUE(texture->CreateResource());
  return texture;
}

// The red a view pixel (y up) reads from the mask with linear filtering and clamped edges.
double Reads(const std::vector<std::uint8_t>& mask, int w, int h, int px, int py, int width, int height) {
  const double u = (px + 0.5) / width * w - 0.5, v = (1.0 - (py + 0.5) / height) * h - 0.5;
  const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
  const double fx = u - x0, fy = v - y0;
  const auto at = [&](int x, int y) {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return mask[(static_cast<std::size_t>(y) * w + x) * 4] / 255.0;
  };
  return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
         (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

// The first view pixel within `margin` of one whose centre reads the mask above zero that `held`
// leaves out, if any.
template <class Held>
std::optional<std::pair<int, int>> FirstReachedPixelLeftOut(const std::vector<std::uint8_t>& mask, int w,
                                                            int h, int width, int height, int margin,
                                                            Held held) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (Reads(mask, w, h, x, y, width, height) == 0.0) continue;
      for (int dy = -margin; dy <= margin; ++dy)
        for (int dx = -margin; dx <= margin; ++dx) {
          const int px = x + dx, py = y + dy;
          if (px < 0 || py < 0 || px >= width || py >= height) continue;
          if (!held(px, py)) return std::pair{px, py};
        }
    }
  return std::nullopt;
}

TEST(HairRegion, HoldsEveryPixelTheMaskReachesAndLittleMore) {
  struct Case {
    const char* name;
    int maskWidth, maskHeight, viewWidth, viewHeight;
    std::vector<Lit> lit;
  };
  const Case cases[] = {
      {"one texel in the middle", 64, 48, 64, 48, {{30, 20}}},
      {"a texel in each corner", 64, 48, 64, 48, {{0, 0}, {63, 47}}},
      {"the top left corner", 64, 48, 64, 48, {{0, 0}, {5, 3}}},
      {"the bottom right corner", 64, 48, 64, 48, {{63, 47}}},
      {"a mask a quarter of the view's size", 16, 12, 64, 48, {{3, 2}, {7, 5}}},
      {"a mask larger than the view", 128, 96, 64, 48, {{40, 10}, {41, 80}}},
      {"a faint texel", 64, 48, 64, 48, {{10, 40, 1, 0}}},
      {"the view of a phone and a small mask", 180, 320, 720, 1280, {{2, 103}, {101, 186}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> pixels = MaskPixels(c.maskWidth, c.maskHeight, c.lit);
    const ViewPixels region =
        HairRegion(*MaskTexture(c.maskWidth, c.maskHeight, c.lit), c.viewWidth, c.viewHeight);
    ASSERT_FALSE(region.empty());
    EXPECT_GE(region.left, 0);
    EXPECT_GE(region.bottom, 0);
    EXPECT_LE(region.right, c.viewWidth);
    EXPECT_LE(region.top, c.viewHeight);
    for (int y = 0; y < c.viewHeight; ++y)
      for (int x = 0; x < c.viewWidth; ++x) {
        const bool inside = x >= region.left && x < region.right && y >= region.bottom && y < region.top;
        if (inside) continue;
        ASSERT_EQ(Reads(pixels, c.maskWidth, c.maskHeight, x, y, c.viewWidth, c.viewHeight), 0.0)
            << "a pixel the mask reaches at " << x << "," << y << " is left out";
      }
    // No further than a texel and a pixel beyond the lit texels' extent.
    const double sx = double(c.viewWidth) / c.maskWidth, sy = double(c.viewHeight) / c.maskHeight;
    int left = c.maskWidth, right = -1, top = c.maskHeight, bottom = -1;
    for (const Lit& t : c.lit) {
      left = std::min(left, t.x), right = std::max(right, t.x);
      top = std::min(top, t.y), bottom = std::max(bottom, t.y);
    }
    EXPECT_GE(region.left, std::floor((left - 1) * sx) - 1);
    EXPECT_LE(region.right, std::ceil((right + 2) * sx) + 1);
    EXPECT_GE(region.bottom, std::floor((c.maskHeight - bottom - 2) * sy) - 1);
    EXPECT_LE(region.top, std::ceil((c.maskHeight - top + 1) * sy) + 1);
  }
}

// The bands hold every pixel within the margin of one the mask reaches, share no row, and leave out
// what a slanted or parted mask's box holds beyond its texels.
TEST(HairRegion, BandsHoldEveryPixelNearTheMaskShareNoRowAndLeaveTheBoxsEmptyCornersOut) {
  struct Case {
    const char* name;
    int maskWidth, maskHeight, viewWidth, viewHeight;
    std::vector<Lit> lit;
    bool smaller;  // the bands hold clearly less than the region's box
  };
  std::vector<Lit> diagonal, ring;
  for (int i = 0; i < 40; ++i) diagonal.push_back({4 + i, 2 + i});
  for (int a = 0; a < 72; ++a)
    ring.push_back(
        {static_cast<int>(32 + 14 * std::cos(a * 0.0873)), static_cast<int>(24 + 14 * std::sin(a * 0.0873))});
  const Case cases[] = {
      {"a slanted line", 64, 48, 64, 48, diagonal, true},
      {"a slanted line on a larger view", 64, 48, 180, 320, diagonal, true},
      {"two apart", 64, 48, 64, 48, {{2, 2}, {3, 3}, {50, 40}, {60, 44}}, true},
      {"a ring", 64, 48, 128, 96, ring, false},
      {"one texel", 64, 48, 64, 48, {{30, 20}}, false},
      {"the edges", 64, 48, 64, 48, {{0, 0}, {63, 47}}, true},
  };
  for (const int margin : {0, 1, 4}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", margin " + std::to_string(margin));
      const std::vector<std::uint8_t> pixels = MaskPixels(c.maskWidth, c.maskHeight, c.lit);
      const tamrixcore::TexturePtr mask = MaskTexture(c.maskWidth, c.maskHeight, c.lit);
      const std::vector<ViewPixels> bands = HairBands(*mask, c.viewWidth, c.viewHeight, margin, 16);
      ASSERT_FALSE(bands.empty());
      std::vector<int> rowsHeld(static_cast<std::size_t>(c.viewHeight), 0);
      long area = 0;
      for (const ViewPixels& b : bands) {
        ASSERT_FALSE(b.empty());
        EXPECT_GE(b.left, 0);
        EXPECT_GE(b.bottom, 0);
        EXPECT_LE(b.right, c.viewWidth);
        EXPECT_LE(b.top, c.viewHeight);
        for (int y = b.bottom; y < b.top; ++y) ++rowsHeld[static_cast<std::size_t>(y)];
        area += static_cast<long>(b.right - b.left) * (b.top - b.bottom);
      }
      for (int held : rowsHeld) ASSERT_LE(held, 1) << "two bands share a row";
      const auto held = [&](int x, int y) {
        for (const ViewPixels& b : bands)
          if (x >= b.left && x < b.right && y >= b.bottom && y < b.top) return true;
        return false;
      };
      const auto missed = FirstReachedPixelLeftOut(pixels, c.maskWidth, c.maskHeight, c.viewWidth,
                                                   c.viewHeight, margin, held);
      ASSERT_FALSE(missed) << "a pixel by one the mask reaches at " << missed->first << "," << missed->second
                           << " is left out";
      const ViewPixels box =
          Grown(HairRegion(*mask, c.viewWidth, c.viewHeight), margin, c.viewWidth, c.viewHeight);
      const long boxArea = static_cast<long>(box.right - box.left) * (box.top - box.bottom);
      EXPECT_LE(area, boxArea);
      if (c.smaller) {
        EXPECT_LT(area * 2, boxArea) << "the bands follow the mask";
      }
    }
  }
  // No lit texel: no band; no pixels at hand: the whole view.
  EXPECT_TRUE(HairBands(*MaskTexture(32, 24, {}), 64, 48, 1, 16).empty());
  const auto none = std::make_shared<tamrixcore::TextureEntity>();
  EXPECT_EQ(HairBands(*none, 64, 48, 1, 16), (std::vector<ViewPixels>{{0, 0, 64, 48}}));
}

TEST(HairRegion, AMaskWithoutLitTexelsLeavesNothingAndOneWithoutPixelsTheWholeView) {
  EXPECT_TRUE(HairRegion(*MaskTexture(32, 24, {}), 64, 48).empty());
  // Green and blue alone do not count: the mask is its red channel.
  EXPECT_TRUE(HairRegion(*MaskTexture(32, 24, {{5, 5, 0, 255}}), 64, 48).empty());
  const auto none = std::make_shared<tamrixcore::TextureEntity>();  // no pixels at hand
  EXPECT_EQ(HairRegion(*none, 64, 48), (ViewPixels{0, 0, 64, 48}));
}

TEST(HairRegion, GrowingKeepsTheRegionWithinTheView) {
  struct Case {
    ViewPixels region;
    int margin;
    ViewPixels grown;
  };
  const Case cases[] = {
      {{10, 10, 20, 20}, 3, {7, 7, 23, 23}},
      {{1, 2, 62, 46}, 4, {0, 0, 64, 48}},
      {{10, 10, 20, 20}, 0, {10, 10, 20, 20}},
      {{}, 5, {}},  // an empty region stays empty
  };
  for (const Case& c : cases) EXPECT_EQ(Grown(c.region, c.margin, 64, 48), c.grown);
}

// The cells, as rectangles, hold every pixel within the margin of one the mask reaches, share no
// pixel, lie on the cell grid (cut at the view's edges) and are whole groups of rows tall; a ring's
// middle and the gap between two parts are left out.
TEST(HairRegion, CellRectanglesHoldEveryPixelNearTheMaskShareNoPixelAndLeaveHolesOut) {
  struct Case {
    const char* name;
    int maskWidth, maskHeight, viewWidth, viewHeight;
    std::vector<Lit> lit;
    std::vector<std::pair<int, int>> outside;  // view pixels (y up) no rectangle holds
  };
  std::vector<Lit> ring, diagonal;
  for (int a = 0; a < 72; ++a)
    ring.push_back(
        {static_cast<int>(32 + 14 * std::cos(a * 0.0873)), static_cast<int>(24 + 14 * std::sin(a * 0.0873))});
  for (int i = 0; i < 40; ++i) diagonal.push_back({4 + i, 2 + i});
  const Case cases[] = {
      {"a ring", 64, 48, 128, 96, ring, {{64, 48}}},
      {"a ring on a view of no whole cells", 64, 48, 130, 98, ring, {{65, 49}}},
      {"a slanted line", 64, 48, 64, 48, diagonal, {{60, 2}, {2, 10}}},
      {"two apart in one row", 64, 48, 64, 48, {{2, 20}, {60, 20}}, {{32, 27}}},
      {"one texel", 64, 48, 64, 48, {{30, 20}}, {{0, 0}}},
      {"the edges", 64, 48, 64, 48, {{0, 0}, {63, 47}}, {{32, 24}}},
      {"the view of a phone and a small mask", 180, 320, 720, 1280, ring, {{400, 1000}}},
      {"a mask larger than the view", 128, 96, 64, 48, {{40, 10}, {41, 80}}, {{5, 5}}},
  };
  for (const int cell : {1, 4})
    for (const int margin : {0, 1, 4})
      for (const int rowsAlike : {1, 4})
        for (const Case& c : cases) {
          SCOPED_TRACE(std::string(c.name) + ", cell " + std::to_string(cell) + ", margin " +
                       std::to_string(margin) + ", rows alike " + std::to_string(rowsAlike));
          const std::vector<std::uint8_t> pixels = MaskPixels(c.maskWidth, c.maskHeight, c.lit);
          const tamrixcore::TexturePtr mask = MaskTexture(c.maskWidth, c.maskHeight, c.lit);
          const std::vector<ViewPixels> rectangles =
              Rectangles(CellsOfHair(*mask, c.viewWidth, c.viewHeight, margin, cell), c.viewWidth,
                         c.viewHeight, rowsAlike);
          ASSERT_FALSE(rectangles.empty());
          std::vector<int> held(static_cast<std::size_t>(c.viewWidth) * c.viewHeight, 0);
          for (const ViewPixels& r : rectangles) {
            ASSERT_FALSE(r.empty());
            ASSERT_GE(r.left, 0);
            ASSERT_GE(r.bottom, 0);
            ASSERT_LE(r.right, c.viewWidth);
            ASSERT_LE(r.top, c.viewHeight);
            EXPECT_EQ(r.left % cell, 0);
            EXPECT_EQ(r.bottom % (cell * rowsAlike), 0);
            EXPECT_TRUE(r.right % cell == 0 || r.right == c.viewWidth);
            EXPECT_TRUE(r.top % (cell * rowsAlike) == 0 || r.top == c.viewHeight);
            for (int y = r.bottom; y < r.top; ++y)
              for (int x = r.left; x < r.right; ++x) ++held[static_cast<std::size_t>(y) * c.viewWidth + x];
          }
          for (int h : held) ASSERT_LE(h, 1) << "two rectangles share a pixel";
          const auto missed = FirstReachedPixelLeftOut(
              pixels, c.maskWidth, c.maskHeight, c.viewWidth, c.viewHeight, margin,
              [&](int x, int y) { return held[static_cast<std::size_t>(y) * c.viewWidth + x] == 1; });
          ASSERT_FALSE(missed) << "a pixel by one the mask reaches at " << missed->first << ","
                               << missed->second << " is left out";
          for (const auto& [x, y] : c.outside)
            EXPECT_EQ(held[static_cast<std::size_t>(y) * c.viewWidth + x], 0)
                << "the pixel " << x << "," << y << " far from the mask is held";
        }
  // No lit texel: nothing; no pixels at hand: the whole view.
  EXPECT_TRUE(Rectangles(CellsOfHair(*MaskTexture(32, 24, {}), 64, 48, 1, 4), 64, 48, 4).empty());
  const auto none = std::make_shared<tamrixcore::TextureEntity>();
  EXPECT_EQ(Rectangles(CellsOfHair(*none, 64, 48, 1, 4), 64, 48, 4),
            (std::vector<ViewPixels>{{0, 0, 64, 48}}));
}

// Dilating holds the cells within that many rows and columns of a held one, and no other.
TEST(HairRegion, DilatedCellsReachThatManyCellsEveryWay) {
  const tamrixcore::TexturePtr mask = MaskTexture(64, 48, {{30, 20}, {2, 46}});
  const HairCells cells = CellsOfHair(*mask, 64, 48, 0, 4);
  for (const int by : {0, 1, 2}) {
    SCOPED_TRACE(by);
    const HairCells dilated = Dilated(cells, by);
    ASSERT_EQ(dilated.held.size(), cells.held.size());
    for (int r = 0; r < cells.rows; ++r)
      for (int c = 0; c < cells.columns; ++c) {
        bool near = false;
        for (int dr = -by; dr <= by; ++dr)
          for (int dc = -by; dc <= by; ++dc) {
            const int rr = r + dr, cc = c + dc;
            if (rr >= 0 && cc >= 0 && rr < cells.rows && cc < cells.columns &&
                cells.held[static_cast<std::size_t>(rr) * cells.columns + cc])
              near = true;
          }
        EXPECT_EQ(dilated.held[static_cast<std::size_t>(r) * cells.columns + c] != 0, near)
            << "cell " << c << "," << r;
      }
  }
  const auto none = std::make_shared<tamrixcore::TextureEntity>();
  EXPECT_TRUE(Dilated(CellsOfHair(*none, 64, 48, 0, 4), 2).whole);
}

}  // namespace
}  // namespace glimmora::sticker
