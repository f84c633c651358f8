// A host's segmentation mask in the runtime: the ML service's hair answers become the mask's rows
// (a longer stride skipped) and the box around its pixels of 128 or more.
#include "embedding/segmentation_masks.h"

#include <gtest/gtest.h>

#include "platform/mlservice/service_feed.h"
#include "runtime/runtime.h"

namespace glimmora::embedding {
namespace {

constexpr std::int64_t kHairService = 8;  // CNNSEG_FULL_HAIR beside the C++ type offset

TEST(SegmentationMasks, TheHairMaskAndItsBoxBecomeTheHairServicesAnswer) {
  runtime::Runtime& runtime = runtime::Current();
  // Two rows of four, handed with a stride of five (the fifth byte of a row is not the mask's).
  const std::uint8_t pixels[10] = {0, 0, 128, 9, 77, 0, 255, 255, 0, 77};
  std::string error;
  ASSERT_TRUE(HandSegmentationMask(
      runtime, {.kind = SegmentationMask::Kind::Hair, .width = 4, .height = 2, .data = pixels, .stride = 5},
      error))
      << error;
  const mlservice::TypeFeed& feed = runtime.Get<mlservice::ServiceFeed>().For(kHairService);
  ASSERT_TRUE(feed.mask);
  EXPECT_EQ(feed.mask->GetSize(), maths::vector2(4, 2));
  EXPECT_EQ(feed.mask->format, tamrixcore::PF_L8);
  EXPECT_EQ(feed.mask->pixels, (std::vector<std::uint8_t>{0, 0, 128, 9, 0, 255, 255, 0}));
  EXPECT_EQ(feed.run.array, (mlservice::Points{{1, 0}, {2, 2}}));

  // A mask without hair answers an empty box list; a refused one leaves the last answer.
  const std::uint8_t none[4] = {0, 10, 127, 0};
  ASSERT_TRUE(HandSegmentationMask(
      runtime, {.kind = SegmentationMask::Kind::Hair, .width = 2, .height = 2, .data = none}, error));
  EXPECT_EQ(feed.run.array, mlservice::Points{});
  EXPECT_FALSE(HandSegmentationMask(
      runtime, {.kind = SegmentationMask::Kind::Hair, .width = 2, .height = 0, .data = none}, error));
  EXPECT_EQ(feed.mask->GetSize(), maths::vector2(2, 2));
}

// The person mask goes to the portrait detector's service (CNNSEG_FULL, which takes its key as it is)
// and leaves the hair service's answer alone.
TEST(SegmentationMasks, ThePersonMaskBecomesThePortraitServicesAnswer) {
  runtime::Runtime& runtime = runtime::Current();
  constexpr std::int64_t kPortraitService = 100;
  const std::uint8_t hair[2] = {255, 0}, person[6] = {0, 200, 0, 255, 255, 0};
  std::string error;
  ASSERT_TRUE(HandSegmentationMask(
      runtime, {.kind = SegmentationMask::Kind::Hair, .width = 2, .height = 1, .data = hair}, error));
  ASSERT_TRUE(HandSegmentationMask(
      runtime, {.kind = SegmentationMask::Kind::Portrait, .width = 3, .height = 2, .data = person}, error))
      << error;
  auto& feeds = runtime.Get<mlservice::ServiceFeed>();
  ASSERT_TRUE(feeds.For(kPortraitService).mask);
  EXPECT_EQ(feeds.For(kPortraitService).mask->GetSize(), maths::vector2(3, 2));
  EXPECT_EQ(feeds.For(kPortraitService).mask->pixels, (std::vector<std::uint8_t>{0, 200, 0, 255, 255, 0}));
  ASSERT_TRUE(feeds.For(kHairService).mask);
  EXPECT_EQ(feeds.For(kHairService).mask->GetSize(), maths::vector2(2, 1));
}

}  // namespace
}  // namespace glimmora::embedding
