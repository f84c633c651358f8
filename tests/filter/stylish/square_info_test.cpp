// The quadrilateral record: relative and pixel coordinates both ways, the 9 x 9 grid between the
// corners with its texture coordinates, a size that is not positive, and the record as scripts reach it.
#include "filter/stylish/square_info.h"

#include <gtest/gtest.h>

#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "script/script_host.h"

namespace glimmora::filter {
namespace {

// Compares each component within 1e-5, which leaves room for float rounding in the conversions.
void ExpectNear(maths::vector2 a, maths::vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
}

TEST(SquareInfoTest, ConvertsBetweenPixelsAndRelativeCoordinates) {
  const SquareInfo square({200, 100});
  // Relative coordinates run from -1 to 1 with y pointing up, while pixel rows grow downwards.
  // Pixel (50, 75) of 200 x 100 gives x = 2 * 50 / 200 - 1 = -0.5 and y = 1 - 2 * 75 / 100 = -0.5.
  const std::pair<maths::vector2, maths::vector2> cases[] = {
      {{0, 0}, {-1, 1}}, {{200, 100}, {1, -1}}, {{100, 50}, {0, 0}}, {{50, 75}, {-0.5f, -0.5f}}};
  for (const auto& [pixel, relative] : cases) {
    ExpectNear(square.ToRelativeCoordinates(pixel), relative);
    ExpectNear(square.ToPixelCoordinates(relative), pixel);
  }
  EXPECT_EQ(square.GetRectPixelWidth(), 200);
  EXPECT_EQ(square.GetRectPixelHeight(), 100);
}

TEST(SquareInfoTest, TessellatesTheQuadrilateralRowByRowBetweenItsEdges) {
  SquareInfo square({100, 100});
  square.SetID(7);
  EXPECT_EQ(square.GetID(), 7);
  // p1 top left, p2 top right, p3 bottom left, p4 bottom right, of a skewed quadrilateral.
  square.PushSquare({10, 10}, {90, 20}, {0, 90}, {80, 100});
  const auto& corners = square.GetSquare();
  ExpectNear(corners[0], {-0.8f, 0.8f});
  ExpectNear(corners[3], {0.6f, -1.0f});
  const SquareInfo::Tessellation& grid = square.GetTesslateData();
  ASSERT_EQ(grid.points.size(), 81u);
  ASSERT_EQ(grid.texcoords.size(), 81u);
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j) {
      // Points are found along the left and right edges by v, then between them by u. At i = j = 4
      // the edges give (5, 50) and (85, 60), so the pixel is (45, 55), stored at index 40 as
      // (-0.1, -0.1).
      const float u = j / 8.0f, v = i / 8.0f;
      const maths::vector2 left =
          maths::vector2(10, 10) + (maths::vector2(0, 90) - maths::vector2(10, 10)) * v;
      const maths::vector2 right =
          maths::vector2(90, 20) + (maths::vector2(80, 100) - maths::vector2(90, 20)) * v;
      const maths::vector2 pixel = left + (right - left) * u;
      const std::size_t at = static_cast<std::size_t>(i * 9 + j);
      ExpectNear(grid.points[at], {pixel.x / 50 - 1, 1 - pixel.y / 50});
      ExpectNear(grid.texcoords[at], {u, v});
    }
  // A second push replaces the grid instead of adding to it: still 81 points, the last at the
  // bottom right corner.
  square.PushSquare({0, 0}, {100, 0}, {0, 100}, {100, 100});
  EXPECT_EQ(square.GetTesslateData().points.size(), 81u);
  ExpectNear(square.GetTesslateData().points.back(), {1, -1});
}

TEST(SquareInfoTest, ASizeThatIsNotPositiveIsLoggedAndTakenAsOnePixel) {
  // Must exist before the record is made, since the message is logged during construction; two bad
  // dimensions still give one line.
  corelib::LogCapture log;
  const SquareInfo square({0, -5});
  EXPECT_EQ(square.GetRectPixelWidth(), 1);
  EXPECT_EQ(square.GetRectPixelHeight(), 1);
  ExpectNear(square.ToRelativeCoordinates({1, 1}), {1, -1});
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SquareInfoTest, ScriptsMakeAndAskTheRecord) {
  auto& host = runtime::Current().Get<script::ScriptHost>();
  const auto chunk = host.CompileText("square", R"(
    local squareinfo = require "stylishfilters.squareinfo"
    local s = squareinfo.New(100, 50)
    s:SetID(3)
    s:PushSquare(vector2(0, 0), vector2(100, 0), vector2(0, 50), vector2(100, 50))
    local points, texcoords = s:GetTesslateData()
    local mid = s:ToRelativeCoordinates(vector2(50, 25))
    return s:GetID() * 1000 + #points + #texcoords / 1000 + s:GetRectPixelHeight() / 100000 + mid.x)");
  ASSERT_TRUE(chunk.ok()) << chunk.error;
  const std::optional<value::Value> result = host.Run(chunk.chunk);
  ASSERT_TRUE(result);
  // Each answer has its own decimal places: ID 3 gives 3000, the points 81, the texture
  // coordinates 0.081, the height 50 gives 0.0005, and the middle's x adds 0.
  EXPECT_NEAR(*result->asNumber(), 3000 + 81 + 0.081 + 0.0005, 1e-9);
}

}  // namespace
}  // namespace glimmora::filter
