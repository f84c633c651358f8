// The camera picture carried through the chain on the GPU device, read back from the host's target:
// the picture filed with Prev reaches the output as it is, whatever the number of active layers, and
// a quad filed in Sticker lands over it.
#include <gtest/gtest.h>

#include "gpu_chain_fixture.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "testing/gpu_builders.h"
#include "testing/image_compare.h"

namespace glimmora::render {
namespace {

class ChainPixels : public GpuChainTest {
 protected:
  void SetUp() override {
    GpuChainTest::SetUp();
    if (!gpu) return;
    source = testing::Gradient(kSize, kSize);
    picture = Textured(source);
    ASSERT_TRUE(queue->Prev(picture));
  }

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
    sticker->render->SetParameter("FLAT_COLOR", value::Value(maths::vector4(1.0f, 0.5f, 0.0f, 1.0f)));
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
