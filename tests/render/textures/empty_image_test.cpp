// The empty image: a 4 x 1 texture of transparent black, rebuilt by each Initialize, that samples as
// transparent black everywhere, its edges too, when drawn.
#include <gtest/gtest.h>

#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "target_camera.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "testing/runtime_per_test.h"

namespace glimmora::render {
namespace {

// The image belongs to a runtime, so a fresh one for each test is what makes the null before the
// first Initialize hold.
class EmptyImageTest : public ::testing::Test {
 protected:
  glimmora::testing::TestRuntime rt;
};

TEST_F(EmptyImageTest, IsFourByOneTransparentBlackAndRebuiltByEachInitialize) {
  EXPECT_EQ(emptyimage::GetImage(runtime::Current()), nullptr) << "nothing before the first Initialize";
  emptyimage::Initialize(runtime::Current());
  // Keeps the first image alive through the second Initialize, so the two can be compared and the
  // older one examined.
  const tamrixcore::TexturePtr first = emptyimage::GetImage(runtime::Current());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isReady());
  EXPECT_EQ(first->GetSize(), maths::vector2(4, 1));
  // 4 x 1 pixels of four bytes each: 16 bytes, all zero.
  EXPECT_EQ(first->Pixels(), std::vector<std::uint8_t>(16, 0));
  EXPECT_EQ(first->GetWrap(), std::make_pair(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE));
  EXPECT_EQ(first->GetFilter(), std::make_pair(tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR));
  emptyimage::Initialize(runtime::Current());
  EXPECT_NE(emptyimage::GetImage(runtime::Current()), first);
  EXPECT_TRUE(first->isReady()) << "holders of the older one go on using it";
}

TEST_F(EmptyImageTest, DrawsAsTransparentBlackEverywhere) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the pixels");
  // Installed before anything is drawn, and taken out below as soon as the pixels are read, ahead
  // of the assertions, so that a failing one does not leave the device installed.
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({8, 8}));
  emptyimage::Initialize(runtime::Current());
  tamrixcore::RenderTargetPtr target = testing::EngineTarget(8, 8);
  CameraNode camera(maths::vector2(8, 8));
  // Camera and quad share the number 60.
  AimAtTarget(camera, target, 60);
  QuadNode quad;
  quad.SetSequence(60);
  quad.SetLocalPosition(0, 0, -1);
  ASSERT_TRUE(quad.CreateResource("comm:documents/material/imageblit_forward.material"));
  const int diffuse = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  // Four texels are stretched over eight pixels, so linear filtering mixes neighbours and the
  // outer pixels depend on clamping; a wrong wrap or a stray texel would show up.
  quad.render->GetMaterial(1)->SetTexture(diffuse, emptyimage::GetImage(runtime::Current()));
  runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
  EXPECT_TRUE(gpu->LastFrameDrawn());
  auto drawn = device->ReadPixels(gpu->TargetOf(*target));
  gpu_engine::GpuRenderDevice::Uninstall();
  ASSERT_TRUE(drawn.has_value());
  // The tolerance is 0: even a faint trace of colour or alpha fails.
  EXPECT_TRUE(testing::ImagesMatch(*drawn, gpu::MakeImage(8, 8, 4, 0), 0, "empty_image"))
      << "the clear colour shows nowhere: the quad drew transparent black over all of it";
  camera.Destroy();
  quad.Destroy();
}

}  // namespace
}  // namespace glimmora::render
