// What a sticker that does not move with its head holds between draws.
#include "sticker/sticker2d/frozen_placement.h"

#include <gtest/gtest.h>

namespace glimmora::sticker::sticker2d {
namespace {

TEST(StickerFrozenPlacement, AFaceBoundStickerStaysPutUntilTheNextFirstFrame) {
  FrozenAtFirstFrame<int> frozen;
  EXPECT_EQ(frozen.Take(0, 10), 10);  // the head at the loop's first frame
  EXPECT_EQ(frozen.Take(1, 11), 10);  // the head moves during the loop
  EXPECT_EQ(frozen.Take(std::nullopt, 12), 10);
  EXPECT_EQ(frozen.Take(23, 13), 10);
  EXPECT_EQ(frozen.Take(0, 14), 14);  // the next loop jumps to the head
  frozen.Drop();
  EXPECT_EQ(frozen.Take(5, 15), 15);  // after a restart the next draw takes the head
}

TEST(StickerFrozenPlacement, AHandStickerKeepsItsRectangleForALoop) {
  FrozenPerLoop<int> frozen;
  EXPECT_EQ(frozen.Take(0, 1), 1);
  EXPECT_EQ(frozen.Take(0, 2), 1);
  EXPECT_EQ(frozen.Take(1, 3), 3);
  EXPECT_EQ(frozen.Take(1, 4), 3);
  frozen.Drop();
  EXPECT_EQ(frozen.Take(0, 5), 5);  // the loop count was reset with the sticker
  EXPECT_EQ(frozen.Take(0, 6), 5);
}

}  // namespace
}  // namespace glimmora::sticker::sticker2d
