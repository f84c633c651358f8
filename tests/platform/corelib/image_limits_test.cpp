// The sizes of images the runtime decodes: the project's largest side, the device's, and the
// package's image budget.
#include "platform/corelib/image_limits.h"

#include <gtest/gtest.h>

namespace glimmora::corelib {
namespace {

TEST(ImageLimits, SizesAreTakenOrRefusedWithTheReason) {
  struct Case {
    int width, height;
    ImageBounds bounds;
    const char* refusal;  // a part of the reason; empty when taken
  };
  // Empty bounds stand for the defaults. The decoded size is taken as 4 bytes a pixel: 4096 x 4096
  // x 4 = 67108864 is over the budget of 1048576, while 512 x 512 x 4 is exactly 1048576 and is
  // taken, so the budget is inclusive, as is the side of 8192.
  const Case cases[] = {
      {8192, 8192, {}, ""},
      {1, 1, {}, ""},
      {16384, 16384, {}, "an image of 16384 x 16384 pixels is larger than the largest side of 8192"},
      {8193, 1, {}, "larger than the largest side of 8192"},
      {1, 8193, {}, "larger than the largest side of 8192"},
      {0, 10, {}, "has no pixels"},
      {10, -1, {}, "has no pixels"},
      {4096,
       4096,
       {8192, 1u << 20},
       "takes 67108864 bytes decoded, more than the image budget of 1048576 bytes"},
      {512, 512, {8192, 1u << 20}, ""},
      {2048, 2048, {1024, kDefaultImageBudget}, "larger than the largest side of 1024"},
  };
  for (const Case& c : cases) {
    const std::string refusal = c.bounds.RefusalOf(c.width, c.height);
    // Every string contains the empty one, so the search below would pass for any refusal; a taken
    // size needs the exact comparison.
    if (*c.refusal == '\0')
      EXPECT_EQ(refusal, "") << c.width << "x" << c.height;
    else
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
}

TEST(ImageLimits, TheDeviceLowersTheLargestSideButNeverRaisesIt) {
  ImageLimits limits;
  EXPECT_EQ(limits.Bounds().maxSide, kImageSideLimit);
  EXPECT_EQ(limits.Bounds().maxDecodedBytes, kDefaultImageBudget);
  // Above the project's own limit, so the side stays at 8192.
  limits.SetDeviceLimit(16384);
  EXPECT_EQ(limits.Bounds().maxSide, 8192);
  limits.SetDeviceLimit(4096);
  EXPECT_EQ(limits.Bounds().maxSide, 4096);
  // Comes after 4096 to show that a zero neither lifts the lower limit nor becomes the limit
  // itself.
  limits.SetDeviceLimit(0);
  EXPECT_EQ(limits.Bounds().maxSide, 4096) << "a device that reports nothing changes nothing";
  limits.SetPackageBudget(1000);
  // 16 x 16 x 4 = 1024 bytes, just over the budget of 1000.
  EXPECT_FALSE(limits.Bounds().RefusalOf(16, 16).empty());
}

}  // namespace
}  // namespace glimmora::corelib
