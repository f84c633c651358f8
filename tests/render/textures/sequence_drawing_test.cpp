// A frame of a sequence, decoded by the service and made into its texture on the script thread,
// draws exactly as the same image loaded directly by a texture.
#include <gtest/gtest.h>

#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/textures/async_texture.h"
#include "runtime/runtime.h"
#include "sequence_fixture.h"
#include "target_camera.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::render {
namespace {

// Both textures go through the same Draw, so a difference between the results can come from the
// textures alone.
class SequenceDrawingTest : public SequenceTest {
 protected:
  // Draws the texture over a quad that fills an 8 x 8 target and reads the target back.
  std::optional<gpu::Image> Draw(gpu::GlesDevice& device, const tamrixcore::TexturePtr& texture,
                                 int sequence) {
    auto gpu = gpu_engine::GpuRenderDevice::Install(device);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; a
    // failure is recorded and the clean-up below still runs.
    EXPECT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({8, 8}));
    tamrixcore::RenderTargetPtr target = testing::EngineTarget(8, 8);
    CameraNode camera(maths::vector2(8, 8));
    AimAtTarget(camera, target, sequence);
    QuadNode quad;
    quad.SetSequence(sequence);
    quad.SetLocalPosition(0, 0, -1);
    EXPECT_TRUE(quad.CreateResource("comm:documents/material/imageblit_forward.material"));
    const int diffuse = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
        tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    quad.render->GetMaterial(1)->SetTexture(diffuse, texture);
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    // The pixels are copied out before the nodes are destroyed and the device is uninstalled, so
    // the image outlives both.
    auto drawn = device.ReadPixels(gpu->TargetOf(*target));
    camera.Destroy();
    quad.Destroy();
    gpu_engine::GpuRenderDevice::Uninstall();
    return drawn;
  }
};

TEST_F(SequenceDrawingTest, AServiceFrameDrawsAsTheImageLoadedDirectly) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the pixels");
  const std::string pattern = WriteSequence("seq", 3, 1);
  AsyncTexture sequence;
  ASSERT_TRUE(sequence.SequentialLoad(10, true, 1, pattern));
  sequence.Preloading();
  Settle();
  // Moves on to frame 2, so the texture compared is one that was reached by playing and not the
  // first to load.
  sequence.Update(0.1);
  Settle();
  const tamrixcore::TexturePtr frame = sequence.Update(0).color;
  ASSERT_EQ(FrameOf(frame), 2);

  auto direct = std::make_shared<tamrixcore::TextureEntity>();
  // Wrap and filter are those the service gives its frames. They must agree, or the blended middle
  // columns would differ between the two draws.
  direct->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, FrameFile(pattern, 2)));
  ASSERT_TRUE(direct->CreateResource());

  // Each draw sets up its own device, target, camera and quad, and the two use different sequence
  // numbers.
  const auto served = Draw(*device, frame, 70);
  const auto loaded = Draw(*device, direct, 71);
  ASSERT_TRUE(served && loaded);
  // Red carries the frame number. Without this check two equally blank results would pass the
  // comparison below.
  EXPECT_EQ(served->at(0, 0)[0], 2) << "the left half shows the frame's first pixel";
  EXPECT_TRUE(testing::ImagesMatch(*served, *loaded, 0, "sequence_frame"));
}

}  // namespace
}  // namespace glimmora::render
