/*
 * Steps small sets of lines under hand-made motion images and checks where their vertices end up.
 * Motion builds an image with one pixel per vertex, which is handed to a LineEffect; StepAll then
 * advances the lines, and Offset tells how far a vertex has left its resting place. Resting places
 * are read from the position streams, one for each system of lines. The last test covers counts
 * and images that must be refused, and shows that a refused object can still be called.
 */
#include "platform/lineeffect/line_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace glimmora::lineeffect {
namespace {

// A motion image of V x L pixels: no motion, except `amount` (red) pushing `up` or down (green) at
// the listed vertices.
tamrixcore::PixelStreamPtr Motion(int perLine, int lines, const std::vector<std::pair<int, int>>& at = {},
                                  std::uint8_t amount = 255, bool up = true) {
  auto image = std::make_shared<tamrixcore::PixelStream>();
  image->size = {static_cast<float>(perLine), static_cast<float>(lines)};
  image->pixels.assign(static_cast<std::size_t>(perLine) * lines * 4, 0);
  // Green 128 is the middle between down (0) and up (255); red stays 0, so an unlisted vertex is
  // not pushed.
  for (std::size_t i = 0; i < image->pixels.size(); i += 4) image->pixels[i + 1] = 128;
  for (auto [line, vertex] : at) {
    const std::size_t i = (static_cast<std::size_t>(line) * perLine + vertex) * 4;
    image->pixels[i] = amount;
    image->pixels[i + 1] = up ? 255 : 0;
  }
  return image;
}

TEST(LineEffect, LinesRestEvenlySpacedAcrossTheFrame) {
  struct Case {
    bool vertical;
    int line, vertex;
    float x, y;
  };
  for (const Case& c : std::vector<Case>{{false, 0, 0, -1.0f, 0.75f},
                                         {false, 3, 4, 1.0f, -0.75f},
                                         {false, 1, 2, 0.0f, 0.25f},
                                         {true, 0, 0, -0.75f, 1.0f},
                                         {true, 3, 4, 0.75f, -1.0f}}) {
    LineEffect lines(4, 5, 2, c.vertical);
    const int perSystem = 2;
    auto stream = lines.VertexPositionStream(c.line / perSystem);
    ASSERT_TRUE(stream);
    const auto* p = stream->Find(tamrixcore::ATTRIBUTE_POSITION);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->components, 2);
    EXPECT_EQ(stream->GetVertexCount(), 10u);
    const std::size_t at = static_cast<std::size_t>((c.line % perSystem) * 5 + c.vertex) * 2;
    EXPECT_NEAR(p->data[at], c.x, 1e-6) << c.vertical << " " << c.line << " " << c.vertex;
    EXPECT_NEAR(p->data[at + 1], c.y, 1e-6) << c.vertical << " " << c.line << " " << c.vertex;
  }
}

TEST(LineEffect, MotionBendsTheLineWhereItPushesAndEndsStayAnchored) {
  LineEffect lines(4, 9, 1, false);
  ASSERT_TRUE(lines.SetForceFromVerticesMotionInfo(Motion(9, 4, {{1, 4}})));
  for (int frame = 0; frame < 5; ++frame) lines.StepAll(0.005, 6);
  EXPECT_GT(lines.Offset(1, 4), 0.01f);               // pushed up
  EXPECT_GT(lines.Offset(1, 4), lines.Offset(1, 2));  // most where pushed
  EXPECT_EQ(lines.Offset(1, 0), 0.0f);                // anchored ends
  EXPECT_EQ(lines.Offset(1, 8), 0.0f);
  EXPECT_EQ(lines.Offset(0, 4), 0.0f);  // other lines untouched
  EXPECT_EQ(lines.Offset(2, 4), 0.0f);

  // A fresh object, so that the downward push starts from straight lines.
  LineEffect down(4, 9, 1, false);
  ASSERT_TRUE(down.SetForceFromVerticesMotionInfo(Motion(9, 4, {{1, 4}}, 255, false)));
  for (int frame = 0; frame < 5; ++frame) down.StepAll(0.005, 6);
  EXPECT_LT(down.Offset(1, 4), -0.01f);
}

TEST(LineEffect, StillFramesKeepLinesStraightAndBentLinesSettleBack) {
  LineEffect lines(2, 6, 2, true);
  ASSERT_TRUE(lines.SetForceFromVerticesMotionInfo(Motion(6, 2)));
  for (int frame = 0; frame < 10; ++frame) lines.StepAll(0.005, 6);
  // Compared exactly: a neutral image must add no force at all, or resting lines would slowly
  // drift.
  for (int j = 0; j < 6; ++j) EXPECT_EQ(lines.Offset(0, j), 0.0f);

  ASSERT_TRUE(lines.SetForceFromVerticesMotionInfo(Motion(6, 2, {{0, 2}, {0, 3}})));
  for (int frame = 0; frame < 5; ++frame) lines.StepAll(0.005, 6);
  const float bent = std::abs(lines.Offset(0, 2));
  EXPECT_GT(bent, 0.01f);
  // The still image takes the place of the pushing one; only then can the lines settle. A bend of
  // 0.02 has to fall below 0.001 within the 200 steps.
  ASSERT_TRUE(lines.SetForceFromVerticesMotionInfo(Motion(6, 2)));
  for (int frame = 0; frame < 200; ++frame) lines.StepAll(0.005, 6);
  EXPECT_LT(std::abs(lines.Offset(0, 2)), bent * 0.05f);
}

TEST(LineEffect, RefusesCountsThatMakeNoWholeSystemsAndForeignImages) {
  struct Case {
    const char* name;
    int lines, perLine, systems;
  };
  // The absurd case does divide into whole systems, so its size alone, 409,600,000 vertices, must
  // get it refused.
  for (const Case& c : std::vector<Case>{{"not a multiple", 10, 5, 3},
                                         {"no lines", 0, 5, 1},
                                         {"one vertex", 4, 1, 1},
                                         {"no system", 4, 5, 0},
                                         {"more systems than lines", 2, 5, 4},
                                         {"absurd", 100000, 4096, 1},
                                         {"negative", -4, 5, 1}}) {
    EXPECT_FALSE(LineEffect::IsUsable(c.lines, c.perLine, c.systems)) << c.name;
    LineEffect refused(c.lines, c.perLine, c.systems, false);
    EXPECT_EQ(refused.SystemCount(), 0) << c.name;
    EXPECT_EQ(refused.VertexPositionStream(0), nullptr) << c.name;
    refused.StepAll(0.005, 6);
  }
  LineEffect lines(4, 5, 2, false);
  EXPECT_FALSE(lines.SetForceFromVerticesMotionInfo(nullptr));
  // 4 wide and 5 high where 5 wide and 4 high is needed. Both have 20 pixels, so comparing only
  // the pixel count would let it through.
  EXPECT_FALSE(lines.SetForceFromVerticesMotionInfo(Motion(4, 5)));
  EXPECT_EQ(lines.VertexPositionStream(2), nullptr);
  EXPECT_EQ(lines.VertexPositionStream(-1), nullptr);
}

}  // namespace
}  // namespace glimmora::lineeffect
