// The example 3D sticker package (examples/sticker3d, a hat of our own imported from glTF) on the GPU
// device: the head target loads it through the numeric-version model manager and the hat's pixels
// follow the head pose, its position and its roll.
#include <gtest/gtest.h>

#include <cmath>

#include "core/json/orvel_json.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/headtarget.h"
#include "sticker/model3d/threesticker.h"
#include "sticker/support/offscreen_view.h"
#include "testing/gpu_device.h"

namespace glimmora::sticker::model3d {
namespace {

constexpr int kSize = 64;
constexpr int kSequence = 40;
const std::string kPackage = std::string(GLIMMORA_TEST_DATA) + "/../../examples/sticker3d";

struct Spot {
  int count = 0;
  double x = 0, y = 0;  // centroid, pixels from the left and the top
};

// The pixels that are not the clear colour.
Spot Painted(const gpu::Image& image) {
  Spot spot;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (testing::OffscreenView::IsClearColour(image, x, y)) continue;
      ++spot.count;
      spot.x += x;
      spot.y += y;
    }
  if (spot.count > 0) {
    spot.x /= spot.count;
    spot.y /= spot.count;
  }
  return spot;
}

TEST(Sticker3dPixels, TheHatFollowsTheHeadPose) {
  render::SetDefaultSceneName("glimmoraScene");
  gpu::GlesDevice* device = ::glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the 3D sticker's pixels are");
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  {
    const testing::OffscreenView view(kSize, kSequence);

    headtarget head(runtime::Current(), nullptr);
    ParseParameters parameters;
    parameters.folder = kPackage;
    const value::TablePtr config = core::LoadJsonFile(kPackage + "/config.json").asTable();
    ASSERT_TRUE(head.ParseConfig(config, parameters));
    const auto manager = std::dynamic_pointer_cast<threesticker>(head.assets.at(0));
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->assets.size(), 1u);
    manager->assets[0]->SetSequence(kSequence);
    head.head->SetSequence(kSequence);
    head.head->SetLocalScale(2.5, 2.5, 2.5);

    const auto frame = [&](float x, float rollDegrees) {
      const float half = rollDegrees * 3.14159265f / 360.0f;
      head.Update(0.03, HeadState{nullptr, maths::vector3(x, -0.4f, -2),
                                  maths::Quaternion(std::cos(half), 0, 0, std::sin(half)), nullptr});
      return Painted(view.Frame(*device, *gpu));
    };
    EXPECT_EQ(frame(0, 0).count, 0);  // the head target is hidden after its parse
    head.SetShow(true);
    const Spot left = frame(-0.4f, 0), right = frame(0.4f, 0), rolled = frame(0.4f, 90);
    ASSERT_GT(left.count, 40);
    EXPECT_NEAR(right.count, left.count, left.count * 0.1);
    EXPECT_NEAR(right.x - left.x, 0.8 * kSize / 2, 2.0);  // 0.8 of the view's half-width per unit
    EXPECT_NEAR(right.y, left.y, 1.0);
    const double headRow = kSize / 2 + 0.4 * kSize / 2;
    EXPECT_LT(right.y, headRow - 10);  // the hat sits on the head
    // Rolled a quarter turn counter-clockwise, the hat points to the left of the head.
    EXPECT_LT(rolled.x, right.x - 8);
    EXPECT_GT(rolled.y, right.y + 4);
  }
  gpu_engine::GpuRenderDevice::Uninstall();
}

}  // namespace
}  // namespace glimmora::sticker::model3d
