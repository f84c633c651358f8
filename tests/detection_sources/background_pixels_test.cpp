// The device source's camera picture on the GPU: the host's own texture, bound by its id, is drawn
// as the background of Input and reaches the host's render target through the chain; hidden, the
// picture is gone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gpu_output.h"
#include "source_fixture.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/host_gl.h"
#include "testing/image_compare.h"

namespace glimmora::detection_sources {
namespace {

constexpr int kSize = 64;

class BackgroundPixels : public testing::SourceTest {
 protected:
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(gpu.Install(kSize), "the picture");
    StartDevice();
    gpu.Attach(queue);
  }
  void TearDown() override {
    if (hostTexture) glDeleteTextures(1, &hostTexture);
  }

  gpu::Image Output() { return gpu.Draw(); }

  testing::GpuOutput gpu;
  GLuint hostTexture = 0;
};

TEST_F(BackgroundPixels, TheHostsCameraTextureIsThePictureOfTheOutput) {
  gpu::Image picture = glimmora::testing::Gradient(kSize, kSize);
  hostTexture = glimmora::testing::HostTexture(picture);
  source->SetTexture(FrameSize(kSize, kSize), hostTexture, tamrixcore::PF_R8G8B8A8);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Output(), picture, 2, "device_source_background"));
  // With two active layers the picture still arrives unchanged.
  ASSERT_TRUE(queue.Activate("SkinSmooth"));
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Output(), picture, 2, "device_source_background_2"));

  source->SetShow(false);
  gpu::Image hidden = Output();
  ASSERT_EQ(hidden.width, kSize);
  int differing = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      differing += std::abs(int(hidden.at(x, y)[0]) - int(picture.at(x, y)[0])) > 8 ? 1 : 0;
  EXPECT_GT(differing, kSize * kSize / 2);
}

}  // namespace
}  // namespace glimmora::detection_sources
