// Webcam frames decoded to RGBA: YUYV pairs with BT.601 limited-range colours, Motion-JPEG through
// libjpeg-turbo, and the refusals of short or broken frames; a missing device does not open.
#include "platform/videocapture/frame_decoding.h"

#include <gtest/gtest.h>

#include "platform/videocapture/async_video_capture.h"

namespace glimmora::videocapture {
namespace {

// Two by two pixels need 2 * 2 * 2 = 8 bytes, since each four bytes Y U Y V give two pixels. The
// first row keeps U and V at the neutral 128, so only luma counts: 16 becomes 0 and 235 becomes
// 255, the ends of the limited range.
TEST(FrameDecoding, YuyvPairsShareTheirChroma) {
  // Black and white sharing neutral chroma, then a pure red pair.
  const std::uint8_t yuyv[] = {16, 128, 235, 128, 81, 90, 81, 240};
  const tamrixcore::PixelStreamPtr frame = DecodeYuyv(yuyv, sizeof yuyv, 2, 2);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->GetSize(), maths::vector2(2, 2));
  const std::vector<std::uint8_t>& p = frame->pixels;
  EXPECT_EQ(std::vector<std::uint8_t>(p.begin(), p.begin() + 8),
            (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));
  // With Y 81, U 90 and V 240, red comes to 1.164 * 65 + 1.596 * 112, about 254, while green and
  // blue fall just below 0 and are clamped. The tolerance of 2 leaves room for rounding.
  EXPECT_NEAR(p[8], 255, 2);
  EXPECT_NEAR(p[9], 0, 2);
  EXPECT_NEAR(p[10], 0, 2);
}

TEST(FrameDecoding, ShortOrOddYuyvFramesAreRefused) {
  const std::uint8_t yuyv[8] = {};
  // Three rows of two pixels need 12 bytes and only 8 are given.
  EXPECT_EQ(DecodeYuyv(yuyv, sizeof yuyv, 2, 3), nullptr);
  // Six bytes would fit in the 8 given, so it is the odd width that is refused: the last pixel
  // would have no partner to share chroma with.
  EXPECT_EQ(DecodeYuyv(yuyv, sizeof yuyv, 3, 1), nullptr);
  EXPECT_EQ(DecodeYuyv(nullptr, 0, 2, 1), nullptr);
  EXPECT_TRUE(DecodeYuyv(yuyv, sizeof yuyv, 2, 1, 8));  // a padded line
}

TEST(FrameDecoding, MjpegRoundTripsWithinJpegTolerance) {
  tamrixcore::PixelStream image;
  image.size = maths::vector2(16, 8);
  // One flat colour keeps the compression loss down to small rounding, which is why a tolerance of
  // 4 is enough.
  for (int i = 0; i < 16 * 8; ++i) image.pixels.insert(image.pixels.end(), {200, 100, 50, 255});
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(image, 95);
  ASSERT_FALSE(jpeg.empty());
  const tamrixcore::PixelStreamPtr frame = DecodeMjpeg(jpeg.data(), jpeg.size());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->GetSize(), maths::vector2(16, 8));
  ASSERT_EQ(frame->pixels.size(), 16u * 8u * 4u);
  EXPECT_NEAR(frame->pixels[0], 200, 4);
  EXPECT_NEAR(frame->pixels[1], 100, 4);
  EXPECT_NEAR(frame->pixels[2], 50, 4);
  // JPEG carries no alpha, so the decoder has to fill it in as opaque.
  EXPECT_EQ(frame->pixels[3], 255);
}

TEST(FrameDecoding, BrokenJpegIsRefused) {
  const std::uint8_t junk[] = {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3};
  EXPECT_EQ(DecodeMjpeg(junk, sizeof junk), nullptr);
  EXPECT_EQ(DecodeMjpeg(nullptr, 0), nullptr);
}

TEST(VideoCapture, AMissingDeviceDoesNotOpen) {
  AsyncVideoCapture capture("/nonexistent/video-device");
  EXPECT_FALSE(capture.open(maths::vector2(640, 480), 0));
  EXPECT_FALSE(capture.isOpened());
  EXPECT_FALSE(capture.hasNextFrame());
  EXPECT_EQ(capture.read(), nullptr);
  CaptureModule module;
  EXPECT_TRUE(module.Create());
}

}  // namespace
}  // namespace glimmora::videocapture
