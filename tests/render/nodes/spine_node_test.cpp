// The SpineNode wrapper: its own native node, visibility, transform operations, and the test
// skeleton's region on the GPU device at two key frames.
#include <gtest/gtest.h>

#include "gpu_drawing.h"
#include "node_fixture.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/spine_node.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/spine_files.h"

namespace glimmora::render {
namespace {

constexpr const char* kSpineMaterial = "comm:documents/material/spine.material";

TEST_F(NodeTest, ASpineNodeMakesOneNativeNodeAndTheTransformOperationsWorkOnIt) {
  // The scene's child count is read before the wrapper is constructed, so the later check measures
  // the difference and holds whatever the root already has under it.
  const std::size_t before = GetDefaultScene()->GetRootNode()->GetChildrens().size();
  SpineNode spine;
  ASSERT_TRUE(spine.node);
  EXPECT_EQ(GetDefaultScene()->GetRootNode()->GetChildrens().size(), before + 1);
  EXPECT_EQ(spine.node->GetName(), "SpineNode");
  EXPECT_EQ(spine.node->GetNodeType(), tamrixcore::CT_SPINE_NODE);
  ASSERT_TRUE(spine.render && spine.spine && spine.trans);
  spine.SetLocalPosition(1, 2, 3);
  spine.SetLocalScale(2, 2, 2);
  EXPECT_EQ(spine.GetLocalPosition(), maths::vector3(1, 2, 3));
  EXPECT_EQ(spine.trans->GetLocalPosition(), maths::vector3(1, 2, 3));
  EXPECT_EQ(spine.trans->GetLocalScale(), maths::vector3(2.0f));
  spine.Destroy();
  EXPECT_TRUE(IsGone(spine.node));
}

TEST_F(NodeTest, ASpineNodeIsShownAndHidesOnceOnTheFirstFalse) {
  SpineNode spine;
  spine.SetShow(true);
  EXPECT_TRUE(spine.render->IsRenderProperty(tamrixcore::RP_SHOW));
  spine.SetShow(false);
  EXPECT_FALSE(spine.render->IsRenderProperty(tamrixcore::RP_SHOW));
  // The flag is set straight on the render component, behind the wrapper's back. If the second
  // SetShow(false) cleared it again, the final check would find it off; it stays on, so the
  // wrapper acts only on the first false.
  spine.render->SetRenderProperty(tamrixcore::RP_SHOW);
  spine.SetShow(false);
  EXPECT_TRUE(spine.render->IsRenderProperty(tamrixcore::RP_SHOW)) << "a second false does nothing";
}

TEST_F(NodeTest, TheTestSkeletonsRegionShowsWhereEachKeyFramePutsIt) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the skeleton's pixels");
  GpuInstalled installed(*device);
  constexpr int kSize = 64;
  ASSERT_TRUE(engine.GetFramework().SetResolution({kSize, kSize}));
  const testing::SpineFiles files = testing::WriteSpineFiles(folder.path().string());
  SpineNode spine;
  ASSERT_TRUE(spine.CreateResource(files.atlas, files.skeleton, kSpineMaterial));
  spine.SetLocalPosition(0, 0, -1);
  // The target is 64 pixels wide and the view spans 2 units, so one skeleton unit becomes 2 / 64 =
  // 0.03125 and a 16-unit square covers 16 pixels.
  spine.SetLocalScale(2.0f / kSize, 2.0f / kSize, 1.0f);  // one skeleton unit per pixel
  // The camera made below is given the same number, 80.
  spine.SetSequence(80);
  spine.PushAnimation("move", false, 0);
  tamrixcore::RenderTargetPtr target = testing::EngineTarget(kSize, kSize);
  std::unique_ptr<CameraNode> camera = TargetCamera(target, kSize, 80);
  // In the second frame the square starts 20 columns further right, at 44..59, while its rows stay
  // 24..39.
  struct Frame {
    double step;
    int left;  // the region's left column: the arm at x 0 puts the 16-pixel square at 24..39
  } frames[] = {{0.0, 24}, {1.0, 44}};
  // Both frames run on one node and in this order, so the second step starts from the state the
  // first one left.
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.left);
    ASSERT_TRUE(spine.UpdateAnimation(f.step));
    engine.GetFramework().Draw();
    auto drawn = device->ReadPixels(installed.gpu->TargetOf(*target));
    ASSERT_TRUE(drawn);
    // The bounds start inverted. The first red pixel sets all four, and an image without red
    // leaves 64 and -1, which fail every check below.
    int minX = kSize, maxX = -1, minY = kSize, maxY = -1;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const uint8_t* p = drawn->at(x, y);
        // The third channel is tested as well as the first, so a white or magenta pixel, which is
        // also strong in red, does not count.
        if (p[0] < 200 || p[2] > 50) continue;  // red ink only
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
        maxY = std::max(maxY, y);
      }
    EXPECT_EQ(minX, f.left);
    EXPECT_EQ(maxX, f.left + 15);
    EXPECT_EQ(minY, 24);
    EXPECT_EQ(maxY, 39);
  }
  camera->Destroy();
  spine.Destroy();
}

}  // namespace
}  // namespace glimmora::render
