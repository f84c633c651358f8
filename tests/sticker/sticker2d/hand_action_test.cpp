// The hand rectangle of a hand-placed part: the first detected action of its gesture.
#include "sticker/sticker2d/hand_action.h"

#include <gtest/gtest.h>

#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::sticker::sticker2d {
namespace {

namespace hand = sticker2ddefine::positionTypeHand;

// Checks that the first action with the wanted gesture code supplies the hand rectangle, and that
// HandCorners places the quad on its centre. The helper makes rectangles 0.4 wide and 0.2 high
// with y pointing up, so the left edge tells the actions apart.
std::shared_ptr<detection::actioninfo> Action(std::int64_t code, float left, bool withCentre) {
  auto action = std::make_shared<detection::actioninfo>(detection::FrameSize{100, 100});
  action->actionid = code;
  action->rect = maths::vector4(left, 0.7f, left + 0.4f, 0.5f);
  if (withCentre) action->center = maths::vector2(0.3f, 0.6f);
  return action;
}

TEST(StickerHandAction, TheFirstActionOfTheGestureGivesTheRectangle) {
  const std::vector<std::shared_ptr<detection::actioninfo>> actions = {
      Action(hand::Love, 0.0f, false), Action(hand::OK, 0.1f, true), Action(hand::OK, 0.5f, false)};
  // Love is skipped and two OK actions remain. The left edge 0.1 proves that the earlier one is
  // taken, not the one at 0.5.
  const auto rect = FirstHandRect(&actions, hand::OK);
  ASSERT_TRUE(rect);
  EXPECT_FLOAT_EQ(static_cast<float>(rect->l), 0.1f);
  ASSERT_TRUE(rect->centre);
  EXPECT_FLOAT_EQ(static_cast<float>(rect->centre->x), 0.3f);
  EXPECT_FALSE(FirstHandRect(&actions, hand::Palm));
  EXPECT_FALSE(FirstHandRect(nullptr, hand::OK));
}

TEST(StickerHandAction, WithoutACentreTheQuadSitsOnTheRectanglesMiddle) {
  const Corners scaled = {-50, 25, 50, 25, -50, -25, 50, -25};
  HandRect rect{0.2, 0.7, 0.6, 0.5, facedefined::Point{0.5, 0.5}};
  const Corners centred = HandCorners(scaled, hand::Love, rect, {100, 100}, 2.0);
  EXPECT_NEAR(centred[0], 0.3, 1e-6);  // -50 * 0.004 + 0.5
  // Without a centre the middle of 0.2 and 0.6 is used: -50 * 0.004 + 0.4 = 0.2.
  rect.centre.reset();
  EXPECT_NEAR(HandCorners(scaled, hand::Love, rect, {100, 100}, 2.0)[0], 0.2, 1e-6);
}

}  // namespace
}  // namespace glimmora::sticker::sticker2d
