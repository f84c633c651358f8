// The camera picture carried through the chain on the GPU device, read back from the host's target:
// the picture filed with Prev reaches the output as it is, whatever the number of active layers, and
// a quad filed in Sticker lands over it.
#include <gtest/gtest.h>

#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "queue_fixture.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::render {
namespace {

constexpr int kSize = 64;

class ChainPixels : public ChainTest {
 protected:
  void SetUp() override {
    ChainTest::SetUp();
    device = testing::SharedDeviceIfAny();
    if (!device)
      GTEST_SKIP() << "no EGL device can be made on this machine: the chain's pixels are not checked";
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(engine.GetFramework().SetResolution({kSize, kSize}));
    StartChainIntoHost();
    source = testing::Gradient(kSize, kSize);
    picture = Textured(source);
    ASSERT_TRUE(queue->Prev(picture));
  }
  void TearDown() override {
    ChainTest::TearDown();
    if (gpu) gpu_engine::GpuRenderDevice::Uninstall();
    gpu.reset();
  }

  // A quad that copies the image over the whole picture.
  std::shared_ptr<QuadNode> Textured(const gpu::Image& image, std::optional<double> order = std::nullopt) {
    auto quad = Quad(order);
    quad->SetLocalPosition(0.0f, 0.0f, -1.0f);  // where the main camera's view is filled
    auto texture = std::make_shared<tamrixcore::TextureBufferMetadata>(
        maths::vector2(image.width, image.height), image.pixels);
    EXPECT_TRUE(quad->render->PushMetadata(Slot("TEXTURE_DIFFUSE"), texture));
    return quad;
  }

  gpu::Image Output() {
    engine.GetFramework().Draw();
    EXPECT_TRUE(gpu->LastFrameDrawn());
    auto image = device->ReadPixels(gpu->TargetOf(*host));
    return image ? *image : gpu::Image{};
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  gpu::Image source;
};

TEST_F(ChainPixels, ThePictureReachesTheOutputUnchangedThroughTheActiveLayers) {
  for (const LayerChain& c : kOneToThreeLayers) {
    SCOPED_TRACE(c.name);
    for (const char* id : c.layers) ASSERT_TRUE(queue->Activate(id));
    EXPECT_TRUE(testing::ImagesMatch(Output(), source, 2,
                                     std::string("queue_picture_") + std::to_string(c.layers.size() + 1)));
    for (const char* id : c.layers) ASSERT_TRUE(queue->Deactivate(id));
  }
}

TEST_F(ChainPixels, AQuadFiledInStickerDrawsOverThePicture) {
  gpu::Image expected = source;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize / 2; ++x) {
      std::uint8_t* p = expected.at(x, y);
      p[0] = 255, p[1] = 128, p[2] = 0, p[3] = 255;
    }
  for (const LayerChain& c : {LayerChain{"after Input", {}}, LayerChain{"after Stylish", {"Stylish"}}}) {
    SCOPED_TRACE(c.name);
    for (const char* id : c.layers) ASSERT_TRUE(queue->Activate(id));
    // An opaque quad over the left half of the view.
    auto sticker = Quad();
    sticker->SetLocalPosition(-0.5f, 0.0f, -1.0f);
    sticker->SetLocalScale(0.5f, 1.0f, 1.0f);
    ASSERT_TRUE(sticker->CreateResource("comm:documents/material/flatcolor.material"));
    sticker->render->SetParameter("FLAT_COLOR", core::Value(maths::vector4(1.0f, 0.5f, 0.0f, 1.0f)));
    ASSERT_TRUE(queue->Queue("Sticker", sticker));
    EXPECT_TRUE(testing::ImagesMatch(Output(), expected, 2,
                                     std::string("queue_sticker_") + std::to_string(c.layers.size())));
    // A node filed in a layer keeps its sequence when the layer is switched off: hide it.
    sticker->SetShow(false);
    ASSERT_TRUE(queue->Deactivate("Sticker"));
    for (const char* id : c.layers) ASSERT_TRUE(queue->Deactivate(id));
  }
  EXPECT_TRUE(testing::ImagesMatch(Output(), source, 2, "queue_without_sticker"));
}

}  // namespace
}  // namespace glimmora::render
