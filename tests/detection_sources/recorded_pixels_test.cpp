// The desktop sources' pictures on the GPU: the recorded frame and the webcam frame are the
// background that reaches the queue's output, and a face's landmarks show as green points over it.
#include <gtest/gtest.h>

#include "camera_fake.h"
#include "detection_sources/camera_video_detect.h"
#include "detection_sources/file_video_detect.h"
#include "gpu_output.h"
#include "recorded_source_fixture.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::detection_sources {
namespace {

constexpr int kSize = 64;

class RecordedPixels : public testing::RecordedSourceTest {
 protected:
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(gpu.Install(kSize), "the picture");
    RecordedSourceTest::SetUp();
    gpu.Attach(queue);
  }
  // Whether some pixel within `radius` of (x, y) is green (the debug points).
  static bool GreenNear(const gpu::Image& image, int x, int y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const std::uint8_t* p = image.at(x + dx, y + dy);
        if (p[1] > 200 && p[0] < 60 && p[2] < 60) return true;
      }
    return false;
  }

  testing::GpuOutput gpu;
};

TEST_F(RecordedPixels, TheRecordedFrameIsTheBackgroundAndTheLandmarksShowGreen) {
  Record(2, "1" + testing::PersonBlock(0, -1, 0, 360, 640) + "\n", kSize, kSize);
  windowsvideodetect_file file(*rt, &queue);
  file.Initialize("test:palm/", "output%04d.jpg", "point.txt");
  file.WaitForLoads();
  file.Update(0);
  file.WaitForLoads();
  file.Update(0);
  const gpu::Image output = gpu.Draw();
  ASSERT_EQ(output.width, kSize);
  const std::uint8_t* corner = output.at(2, 2);
  EXPECT_NEAR(corner[0], 20, 4);  // frame 1's colour
  EXPECT_NEAR(corner[1], 128, 4);
  EXPECT_NEAR(corner[2], 64, 4);
  EXPECT_TRUE(GreenNear(output, kSize / 2, kSize / 2, 2));  // landmark 0 at the frame's centre
  file.SetShow(false);
  file.SetDebugPointShow(false);
  file.Update(1.0 / 30.0);
  EXPECT_FALSE(GreenNear(gpu.Draw(), kSize / 2, kSize / 2, 2));
}

TEST_F(RecordedPixels, TheWebcamFrameIsTheBackground) {
  testing::FakeCamera camera;
  rt->Get<videocapture::CaptureModule>().SetMaker(
      [&] { return std::make_unique<testing::FakeCapture>(camera); });
  gpu::Image picture = glimmora::testing::Gradient(kSize, kSize);
  auto frame = std::make_shared<tamrixcore::PixelStream>();
  frame->size = maths::vector2(kSize, kSize);
  frame->pixels = picture.pixels;
  camera.frames.push_back(frame);
  windowsvideodetect_camera webcam(*rt, &queue);
  ASSERT_TRUE(webcam.TryOpenCamera());
  webcam.Initialize("", "", "");
  EXPECT_TRUE(glimmora::testing::ImagesMatch(gpu.Draw(), picture, 2, "camera_source_background"));
}

}  // namespace
}  // namespace glimmora::detection_sources
