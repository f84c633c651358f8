// The occluder head on the GPU device: drawn at a head pose it writes no colour, but a model behind
// it is hidden where the head covers it.
#include <gtest/gtest.h>

#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/model/model_node.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/headtarget.h"
#include "sticker/support/offscreen_view.h"
#include "testing/gpu_device.h"
#include "testing/model_assets.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker {
namespace {

constexpr int kSize = 32;
constexpr int kSequence = 40;

TEST(OccluderPixels, TheHeadHidesTheModelBehindItAndDrawsNoColour) {
  render::SetDefaultSceneName("glimmoraScene");
  gpu::GlesDevice* device = ::glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the occluder's pixels are");
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  ::glimmora::testing::TempDir folder;
  ASSERT_TRUE(::glimmora::testing::WriteModelFiles(folder.path().string()));
  {
    const testing::OffscreenView view(kSize, kSequence);

    // A box (x in [-0.5, 0.5], y in [-1, 1] of the view) far behind the head.
    render::MeshNode box;
    ASSERT_TRUE(box.CreateResource(folder / "box.mesh", "comm:documents/material/nl_simple.material"));
    box.SetSequence(kSequence);
    box.SetLocalPosition(0, 0, -6);
    headtarget head(runtime::Current(), nullptr);
    head.head->SetSequence(kSequence);
    head.head->SetLocalScale(4, 4, 4);  // about 0.6 of the view wide
    head.SetShow(true);
    head.Update(0, HeadState{nullptr, maths::vector3(0, 0, -2), maths::Quaternion(1, 0, 0, 0), nullptr});

    const auto frame = [&] { return view.Frame(*device, *gpu); };
    const auto magenta = &testing::OffscreenView::IsClearColour;
    const gpu::Image shown = frame();
    ASSERT_EQ(shown.width, kSize);
    EXPECT_TRUE(magenta(shown, kSize / 2, kSize / 2));  // the head hides the box and shows nothing itself
    EXPECT_FALSE(magenta(shown, kSize / 2 + 7, kSize / 2));  // x = 0.47: beside the head, on the box
    EXPECT_TRUE(magenta(shown, 2, kSize / 2));               // beside the box

    head.SetShow(false);
    EXPECT_FALSE(magenta(frame(), kSize / 2, kSize / 2));
  }
  gpu_engine::GpuRenderDevice::Uninstall();
}

}  // namespace
}  // namespace glimmora::sticker
