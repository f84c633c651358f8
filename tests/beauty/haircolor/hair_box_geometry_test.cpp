// The hair box's geometry, predicted from the box and the roll: the turned rectangle's corners,
// edge lengths (W cos|r| + H sin|r| along the top, W sin|r| + H cos|r| down the left) and
// directions, the relative coordinates of mask pixels and the texture window.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/haircolor/hair_box_geometry.h"

namespace glimmora::beauty::haircolor {
namespace {

constexpr double kPi = 3.14159265358979;

double Length(const maths::vector2& a, const maths::vector2& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// Whether p lies on the segment a-b (within a small distance).
bool OnSegment(const maths::vector2& p, const maths::vector2& a, const maths::vector2& b) {
  return std::abs(Length(a, p) + Length(p, b) - Length(a, b)) < 1e-3;
}

TEST(HairBoxGeometry, ZeroRollKeepsTheSegmentationBox) {
  const BoxCorners box = AxisAlignedCorners({10, 20, 80, 120});
  const BoxCorners turned = calculateRotateBbox(box, 0);
  EXPECT_EQ(turned.left_top, maths::vector2(10, 20));
  EXPECT_EQ(turned.left_bottom, maths::vector2(10, 140));
  EXPECT_EQ(turned.right_top, maths::vector2(90, 20));
  EXPECT_EQ(turned.right_bottom, maths::vector2(90, 140));
}

TEST(HairBoxGeometry, TurnedBoxEnclosesTheBoxAlongTheRoll) {
  struct Case {
    double roll;
  };
  const double W = 80, H = 120;
  for (const Case c : {Case{30}, Case{-30}, Case{10}, Case{-75}, Case{90}, Case{-90}, Case{45}}) {
    SCOPED_TRACE(c.roll);
    const BoxCorners box = AxisAlignedCorners({100, 200, static_cast<float>(W), static_cast<float>(H)});
    const BoxCorners t = calculateRotateBbox(box, c.roll);
    const double r = std::abs(c.roll) * kPi / 180;
    EXPECT_NEAR(Length(t.left_top, t.right_top), W * std::cos(r) + H * std::sin(r), 1e-2);
    EXPECT_NEAR(Length(t.left_top, t.left_bottom), W * std::sin(r) + H * std::cos(r), 1e-2);
    EXPECT_NEAR(Length(t.left_bottom, t.right_bottom), Length(t.left_top, t.right_top), 1e-2);
    // The top edge runs along (cos r, -sin r), the left edge down along (sin r, cos r).
    const double roll = c.roll * kPi / 180;
    const double top = Length(t.left_top, t.right_top), left = Length(t.left_top, t.left_bottom);
    EXPECT_NEAR((t.right_top.x - t.left_top.x) / top, std::cos(roll), 1e-4);
    EXPECT_NEAR((t.right_top.y - t.left_top.y) / top, -std::sin(roll), 1e-4);
    EXPECT_NEAR((t.left_bottom.x - t.left_top.x) / left, std::sin(roll), 1e-4);
    EXPECT_NEAR((t.left_bottom.y - t.left_top.y) / left, std::cos(roll), 1e-4);
    // Every corner of the box lies on a side of the turned one.
    const std::array<std::pair<maths::vector2, maths::vector2>, 4> sides = {{{t.left_top, t.right_top},
                                                                             {t.right_top, t.right_bottom},
                                                                             {t.right_bottom, t.left_bottom},
                                                                             {t.left_bottom, t.left_top}}};
    for (const maths::vector2& corner : {box.left_top, box.left_bottom, box.right_top, box.right_bottom}) {
      bool on = false;
      for (const auto& [a, b] : sides) on = on || OnSegment(corner, a, b);
      EXPECT_TRUE(on) << corner.x << ", " << corner.y;
    }
  }
}

TEST(HairBoxGeometry, EightyByOneTwentyAtThirty) {
  const BoxCorners t = calculateRotateBbox(AxisAlignedCorners({0, 0, 80, 120}), 30);
  EXPECT_NEAR(Length(t.left_top, t.right_top), 129.28, 0.01);
  EXPECT_NEAR(Length(t.left_top, t.left_bottom), 143.92, 0.01);
  EXPECT_LT(t.right_top.y, t.left_top.y);  // the top edge climbs on screen from left to right
}

TEST(HairBoxGeometry, OppositeRollsMirrorEachOther) {
  // Mirrored about the box's vertical centre line x = 40.
  const BoxCorners plus = calculateRotateBbox(AxisAlignedCorners({0, 0, 80, 120}), 30);
  const BoxCorners minus = calculateRotateBbox(AxisAlignedCorners({0, 0, 80, 120}), -30);
  const auto mirrored = [](const maths::vector2& p) { return maths::vector2(80 - p.x, p.y); };
  const std::array<std::pair<maths::vector2, maths::vector2>, 4> pairs = {
      {{plus.left_top, minus.right_top},
       {plus.right_top, minus.left_top},
       {plus.left_bottom, minus.right_bottom},
       {plus.right_bottom, minus.left_bottom}}};
  for (const auto& [p, m] : pairs) {
    EXPECT_NEAR(mirrored(p).x, m.x, 1e-3);
    EXPECT_NEAR(mirrored(p).y, m.y, 1e-3);
  }
  EXPECT_GT(minus.right_top.y, minus.left_top.y);  // descends for -30
}

TEST(HairBoxGeometry, MaskPixelsInRelativeCoordinates) {
  struct Case {
    maths::vector2 pixel, expected;
  };
  const maths::vector2 size(360, 640);
  for (const Case& c : {Case{{0, 0}, {-1, 1}}, Case{{360, 640}, {1, -1}}, Case{{180, 320}, {0, 0}},
                        Case{{90, 480}, {-0.5f, -0.5f}}, Case{{-36, 704}, {-1.2f, -1.2f}}}) {
    const maths::vector2 p = convertVector(c.pixel, size);
    EXPECT_NEAR(p.x, c.expected.x, 1e-6);
    EXPECT_NEAR(p.y, c.expected.y, 1e-6);
  }
}

TEST(HairBoxGeometry, TextureWindowIsCutAtTheTextureEdges) {
  struct Case {
    double scale;
    maths::vector2 uv;
    TextureWindow expected;
  };
  const Case cases[] = {
      {1, {0, 0}, {0, 1, 0, 1}},
      {1.5, {0, 0}, {0, 1, 0, 1}},
      {2, {0, 0}, {0, 1, 0, 1}},
      {1, {1, 0}, {0.5f, 1, 0, 1}},
      {1, {-1, 0}, {0, 0.5f, 0, 1}},
      {1, {0, 1}, {0, 1, 0.5f, 1}},
      {0.5, {0, 0}, {0.25f, 0.75f, 0.25f, 0.75f}},
      {0, {0.5f, -0.5f}, {0.75f, 0.75f, 0.25f, 0.25f}},
      {0, {0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " uv " << c.uv.x << ", " << c.uv.y);
    const TextureWindow w = WindowOf(c.scale, c.uv);
    EXPECT_FLOAT_EQ(w.left, c.expected.left);
    EXPECT_FLOAT_EQ(w.right, c.expected.right);
    EXPECT_FLOAT_EQ(w.top, c.expected.top);
    EXPECT_FLOAT_EQ(w.bottom, c.expected.bottom);
  }
}

}  // namespace
}  // namespace glimmora::beauty::haircolor
