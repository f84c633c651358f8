// How a 2D part's keys decide its playing, its showing, its hand placement and its segmentation asks.
#include "sticker/sticker2d/play_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::sticker::sticker2d {
namespace {

namespace s2d = sticker2ddefine;

PartRecord Triggered(std::optional<std::int64_t> type, std::int64_t delay) {
  PartRecord part;
  part.triggerType = type;
  part.triggerDelay = delay;
  return part;
}

TEST(StickerPlayRules, ADelayOrAMissingTriggerCodeHandsThePartToTheTriggerTree) {
  // Of these four parts only the one with code 0 and no delay plays by itself; a delay of 3 is
  // enough to take that away.
  EXPECT_TRUE(PlaysByItself(Triggered(0, 0)));
  EXPECT_FALSE(PlaysByItself(Triggered(0, 3)));
  EXPECT_FALSE(PlaysByItself(Triggered(std::nullopt, 0)));
  EXPECT_FALSE(PlaysByItself(Triggered(2, 0)));
  // The two rules differ on a missing code: such a part still follows its head's showing although
  // it does not start its own play.
  EXPECT_TRUE(FollowsHeadShow(Triggered(std::nullopt, 0)));
  EXPECT_FALSE(FollowsHeadShow(Triggered(0, 3)));
}

TEST(StickerPlayRules, HandPlacementNeedsAGesturePositionType) {
  // Trigger and position name different gestures here, so the result hangs on the flag alone:
  // false demands that they match, true looks only at the position type.
  PartRecord love = Triggered(s2d::positionTypeHand::OK, 0);
  love.positionType = s2d::positionTypeHand::Love;
  EXPECT_FALSE(IsHandPlaced(love, false));  // version 1: the trigger must be the same gesture
  EXPECT_TRUE(IsHandPlaced(love, true));
  love.triggerType = s2d::positionTypeHand::Love;
  EXPECT_TRUE(IsHandPlaced(love, false));
  PartRecord face;
  face.positionType = s2d::positionType::PosSize;
  // A face position type stays off the hand even with the looser rule.
  EXPECT_FALSE(IsHandPlaced(face, true));
}

TEST(StickerPlayRules, ABackgroundPartAsksForSegmentationWhilePlayingOrOnItsAction) {
  const PartRecord part = Triggered(s2d::positionTypeHand::Palm, 0);
  // The matching code stands second, so a check of the first action alone would fail.
  const std::vector<std::int64_t> none, palm = {s2d::positionTypeHand::OK, s2d::positionTypeHand::Palm};
  EXPECT_TRUE(NeedsBackgroundSplit(part, s2d::stateType::Playing, none));
  EXPECT_FALSE(NeedsBackgroundSplit(part, s2d::stateType::Paused, none));
  EXPECT_TRUE(NeedsBackgroundSplit(part, s2d::stateType::NULL_STATE, palm));
  // A missing trigger code matches no action, whatever the list holds.
  EXPECT_FALSE(NeedsBackgroundSplit(Triggered(std::nullopt, 0), s2d::stateType::NULL_STATE, palm));
}

}  // namespace
}  // namespace glimmora::sticker::sticker2d
