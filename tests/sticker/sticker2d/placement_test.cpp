// Where a 2D part is drawn: anchor depth and nose pin, scale, corners on the head, on the screen and
// on a hand, and the order within the Sticker layer.
#include "sticker/sticker2d/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sticker/template/facedefined.h"
#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::sticker::sticker2d {
namespace {

namespace s2d = sticker2ddefine;
namespace hand = s2d::positionTypeHand;

// Checks the arithmetic that turns a part's anchor entries into the corners and order it is drawn
// with. AnchorOf and ScaleOf compare points of the frame with points of the face template, and
// their results feed the corner functions for head, screen and hand. Corners hold four x, y pairs:
// top left, top right, bottom left, bottom right. Frame and canvas y count downwards while the
// corners count upwards, which is why signs flip in the expected values.
double TemplateDistance(std::int64_t a, std::int64_t b) {
  const auto points = facedefined::Template().faceTexPointsExt;
  const auto p = facedefined::PointAt(points, static_cast<std::size_t>(a));
  const auto q = facedefined::PointAt(points, static_cast<std::size_t>(b));
  return std::hypot(p.x - q.x, p.y - q.y);
}

void ExpectCorners(const Corners& got, const Corners& want) {
  // The corners are compared as floats with a small tolerance. In the message an even number is an
  // x and an odd one a y.
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-5) << "number " << k;
}

TEST(StickerPlacement, DepthAndNosePinFollowTheAnchorPoints) {
  struct Case {
    std::vector<AnchorEntry> entries;
    double depth;
    bool pin;
  } cases[] = {
      {{{10, 20, 46}}, 0.0633, true},
      {{{10, 20, 46}, {30, 20, 45}}, 0.0633, false},
      {{{10, 20, 46}, {30, 20, 46}}, 0.0633, true},
      {{{10, 20, 0}}, -0.05, false},
      {{{0, 0, 7}, {0, 0, 16}}, (-0.04 + 0.05) / 2, false},
      {{{0, 0, 17}, {0, 0, 24}}, 0.0, false},
  };
  // The depth is the mean over the entries, so 17 and 24 with opposite depths cancel to 0. The
  // nose pin needs every entry to be point 46: 46 with 45 has the same depth but no pin, and 46
  // twice keeps it.
  for (const Case& c : cases) {
    const auto anchor = AnchorOf(c.entries);
    ASSERT_TRUE(anchor);
    EXPECT_NEAR(anchor->depth, c.depth, 1e-9);
    EXPECT_EQ(anchor->nosePin, c.pin);
  }
  EXPECT_NEAR(*LandmarkDepth(17), 0.0389, 1e-4);
  EXPECT_NEAR(*LandmarkDepth(24), -0.0389, 1e-4);
  // Point 114 is the last one with a depth, and its 0 is a real value. Point 115 gives an empty
  // result, so the two must not be confused.
  EXPECT_EQ(LandmarkDepth(114), 0.0);
  EXPECT_FALSE(LandmarkDepth(115));
}

TEST(StickerPlacement, AnAnchorIsTheMeanOfItsEntries) {
  const std::vector<AnchorEntry> entries = {{10, 20, 0}, {30, 60, 32}};
  const auto anchor = AnchorOf(entries);
  ASSERT_TRUE(anchor);
  const auto points = facedefined::Template().faceTexPointsExt;
  const auto p0 = facedefined::PointAt(points, 0), p32 = facedefined::PointAt(points, 32);
  EXPECT_DOUBLE_EQ(anchor->frameOffset.x, 20);
  EXPECT_DOUBLE_EQ(anchor->frameOffset.y, 40);
  EXPECT_DOUBLE_EQ(anchor->canvas.x, (p0.x + p32.x) / 2 + facedefined::faceTexPointsOffset.x);
  EXPECT_DOUBLE_EQ(anchor->canvas.y, (p0.y + p32.y) / 2 + facedefined::faceTexPointsOffset.y);
  // An empty list has no mean, and a point without a depth spoils the anchor, so both give no
  // result.
  EXPECT_FALSE(AnchorOf(std::vector<AnchorEntry>{}));
  EXPECT_FALSE(AnchorOf(std::vector<AnchorEntry>{{0, 0, 115}}));
}

TEST(StickerPlacement, ScalePointsHalfTheTemplateDistanceApartDoubleTheQuad) {
  const double d = TemplateDistance(0, 32);
  // The scale is the template distance divided by the frame distance: d / (d / 2) = 2.
  const double s = ScaleOf({0, 0, 0}, {d / 2, 0, 32});
  EXPECT_NEAR(s, 2.0, 1e-9);
  // A frame distance of 0 cannot be divided by, so the scale falls back to 1.
  EXPECT_DOUBLE_EQ(ScaleOf({5, 5, 0}, {5, 5, 32}), 1.0);  // coincident frame points

  const double width = 120, height = 80;
  const Corners world = ToWorld(ScaledCorners({width, height}, {30, 20}, s));
  // For the width this is 120 * 2 * 0.95 * 58 / 206.5 / 1000, about 0.064. The 0.95 is already in
  // ScaledCorners: at scale 1 the left edge is -30 * 0.95 = -28.5 and the right edge (120 - 30) *
  // 0.95 = 85.5.
  EXPECT_NEAR(world[2] - world[0], width * 2 * 0.95 * 58 / 206.5 / 1000, 1e-7);
  EXPECT_NEAR(world[1] - world[5], height * 2 * 0.95 * 58 / 206.5 / 1000, 1e-7);
  // The anchor (30, 20) of the frame sits at the origin, y up.
  ExpectCorners(ScaledCorners({width, height}, {30, 20}, 1),
                {-28.5f, 19, 85.5f, 19, -28.5f, -57, 85.5f, -57});
}

TEST(StickerPlacement, AForegroundPartKeepsItsCanvasPlaceAndShiftsItsLeftEdge) {
  const facedefined::Size canvas = facedefined::Template().cavasSize;
  const FrameSize cs{canvas.width, canvas.height};
  const double as = AspectRatio({cs.width * 2, cs.height * 2}, cs);
  EXPECT_DOUBLE_EQ(as, 1.0);
  const auto anchor = AnchorOf(std::vector<AnchorEntry>{{40, 30, 46}});
  ASSERT_TRUE(anchor);
  const double s = 1.5, w = 100, h = 60;
  // The frame's left edge lies 40 * 1.5 = 60 canvas units left of the anchor. The canvas width is
  // then mapped onto -1 to 1.
  const double left = 2 * (anchor->canvas.x - 40 * s) / cs.width - 1;
  const double right = 2 * (anchor->canvas.x - 40 * s + w * s) / cs.width - 1;
  const double top = 1 - 2 * (anchor->canvas.y - 30 * s) / cs.height;
  const double bottom = 1 - 2 * (anchor->canvas.y - 30 * s + h * s) / cs.height;
  // Only the left edge moves, so the quad becomes 0.008 wider and its right edge stays in place.
  const auto l = static_cast<float>(left - 0.008);
  ExpectCorners(ForegroundCorners(*anchor, {w, h}, s, cs, as),
                {l, float(top), float(right), float(top), l, float(bottom), float(right), float(bottom)});
}

TEST(StickerPlacement, ABackgroundPartSpansTheNarrowerSideOfTheScreen) {
  // The ratio is the screen's height over width divided by the canvas's: 0.8 / 1. Below 1 the quad
  // grows downwards, to 1 - 2 / 0.8 = -1.5, and above 1 it grows sideways, to 1.25 on both sides.
  EXPECT_DOUBLE_EQ(AspectRatio({1000, 800}, {100, 100}), 0.8);
  ExpectCorners(BackgroundCorners(0.8), {-1, 1, 1, 1, -1, -1.5f, 1, -1.5f});
  ExpectCorners(BackgroundCorners(1.25), {-1.25f, 1, 1.25f, 1, -1.25f, -1, 1.25f, -1});
}

TEST(StickerPlacement, TheNosePinShiftsTheAnchorOntoADetectedNoseOnly) {
  // The shift is the nose minus the anchor: 0.25 - 0.1 = 0.15 and -0.5 + 0.2 = -0.3.
  const auto shift = NosePinOffset(facedefined::Point{0.25, -0.5}, {0.1, -0.2});
  ASSERT_TRUE(shift);
  EXPECT_NEAR(shift->x, 0.15, 1e-12);
  EXPECT_NEAR(shift->y, -0.3, 1e-12);
  EXPECT_FALSE(NosePinOffset(std::nullopt, {0, 0}));
  EXPECT_FALSE(NosePinOffset(facedefined::Point{-10000, 0.1}, {0, 0}));  // the placeholder face
  // One coordinate far off the screen is enough to refuse the nose, even when the other is in
  // range.
  EXPECT_FALSE(NosePinOffset(facedefined::Point{0.1, 5.5}, {0, 0}));
}

TEST(StickerPlacement, TheHandFactorDependsOnTheGesture) {
  const facedefined::Size handSize{100, 100};
  struct Case {
    std::int64_t gesture;
    double factor;
  } cases[] = {{hand::Love, 0.004},
               {hand::FingerHeart, 0.002},
               {hand::IndexFinger, 0.004},
               {hand::Holdup, 0.004},
               {hand::OK, 0.002}};
  // With a hand 0.4 wide and 0.2 high, 0.004 is 0.4 / 100 and 0.002 is 0.2 / 100.
  for (const Case& c : cases) EXPECT_NEAR(HandFactor(c.gesture, 0.4, 0.2, handSize), c.factor, 1e-12);
  EXPECT_NEAR(HandFactor(hand::Holdup, 0.2, 0.4, handSize), 0.002, 1e-12);  // width only
}

TEST(StickerPlacement, HandCornersAreCentredOnTheGestureAndKeepThePixelAspect) {
  const Corners scaled = {-50, 25, 50, 25, -50, -25, 50, -25};
  // Love gives 0.4 / 100 = 0.004 per unit, so the left edge is 0.4 - 50 * 0.004 = 0.2. Vertically
  // the step is also divided by the aspect 2.0, so the top is 0.6 + 25 * 0.002 = 0.65.
  const HandRect rect{0.2, 0.7, 0.6, 0.5, std::nullopt};  // 0.4 wide, 0.2 high, centred on (0.4, 0.6)
  ExpectCorners(HandCorners(scaled, hand::Love, rect, {100, 100}, 2.0),
                {0.2f, 0.65f, 0.6f, 0.65f, 0.2f, 0.55f, 0.6f, 0.55f});
}

TEST(StickerPlacement, RenderOrdersComeFromZPositionOrTheCreationIndex) {
  namespace type = s2d::positionType;
  // Without a zPosition the creation index is added to the base: -2000 + 3 = -1997. With one the
  // index is ignored, as in -3000 + 5 = -2995 for the background.
  EXPECT_EQ(RenderOrder(type::PosSizeDepthRotation, std::nullopt, 3), -1997);
  EXPECT_EQ(RenderOrder(type::Background, 5.0, 1), -2995);
  EXPECT_EQ(RenderOrder(type::ForeGround, 5.0, 1), -1995);
  EXPECT_EQ(RenderOffset(type::Background), -3000);
  EXPECT_EQ(RenderOffset(type::PosSize), -2000);
}

}  // namespace
}  // namespace glimmora::sticker::sticker2d
