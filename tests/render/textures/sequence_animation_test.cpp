// SequenceAnimation: the empty image until the first frame has arrived, the player's frames on the
// quad's colour (and opacity) slots, the empty image again at the end of a sequence that does not
// repeat, turns about z that add up; and the quad drawn frame by frame reads back as its images.
#include "render/textures/sequence_animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/gpu_engine/gpu_render_device.h"
#include "render/nodes/camera_node.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "sequence_fixture.h"
#include "target_camera.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "testing/runtime_per_test.h"

namespace glimmora::render {
namespace {

constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";

// The empty image has to exist before an animation is made, because the tests compare slots with
// it and GetImage answers null until Initialize has run.
class SequenceAnimationTest : public SequenceTest {
 protected:
  void SetUp() override {
    SequenceTest::SetUp();
    emptyimage::Initialize(runtime::Current());
  }
  static int Slot(std::string_view name) {
    return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(name);
  }
  // Reads the parameter from the quad itself, which is what would be drawn, so it can be checked
  // against what the animation says it shows.
  static tamrixcore::TexturePtr Shown(const SequenceAnimation& animation, std::string_view slot) {
    return animation.quad.render->GetParameter(Slot(slot)).asHandleOf<tamrixcore::TextureEntity>();
  }
  // Advances and lets the requested frames arrive, until the frame shows.
  SequenceAnimation::Played Step(SequenceAnimation& animation, double frameTime) {
    animation.Update(frameTime);
    Settle();
    return animation.Update(0);
  }
};

TEST_F(SequenceAnimationTest, ShowsTheEmptyImageUntilTheFirstFrameArrives) {
  WriteSequence("seq", 3, 1);
  SequenceAnimation animation(runtime::Current(), kBlit);
  EXPECT_EQ(Shown(animation, "TEXTURE_DIFFUSE"), emptyimage::GetImage(runtime::Current()));
  EXPECT_EQ(Shown(animation, "TEXTURE_OPACITY"), emptyimage::GetImage(runtime::Current()));
  // Culling is off, so the quad shows from either side.
  EXPECT_FALSE(animation.quad.IsRenderProperty(tamrixcore::RP_CULL));
  EXPECT_TRUE(animation.Play(folder / "seq", "frame%03d.png", std::nullopt, 10, false, 1));

  // The animation already reports frame 1 as playing while the slot still holds the empty image:
  // the number follows the time, the picture follows the arrival.
  const SequenceAnimation::Played first = animation.Update(0);
  EXPECT_TRUE(first.playing);
  EXPECT_EQ(first.frame, 1);
  EXPECT_EQ(animation.GetCurrentTexture().first, emptyimage::GetImage(runtime::Current()));
  Settle();
  animation.Update(0);
  EXPECT_EQ(FrameOf(Shown(animation, "TEXTURE_DIFFUSE")), 1);
  EXPECT_EQ(animation.GetCurrentTexture().first, Shown(animation, "TEXTURE_DIFFUSE"));
  // Without an alpha sequence the opacity slot keeps the empty image, even once a colour frame
  // shows.
  EXPECT_EQ(Shown(animation, "TEXTURE_OPACITY"), emptyimage::GetImage(runtime::Current()))
      << "no alpha sequence";
}

TEST_F(SequenceAnimationTest, ShowsTheEmptyImageOfItsOwnRuntimeWhileAnotherIsCurrent) {
  // Taken before the second runtime is made, since Current() means the other one afterwards.
  runtime::Runtime& own = runtime::Current();
  SequenceAnimation animation(own, kBlit);
  glimmora::testing::TestRuntime other;  // current from here on, with an empty image of its own
  // Gives the other runtime an image as well; without it the last expectation would compare with
  // null and prove nothing.
  emptyimage::Initialize(*other);
  animation.Update(0);  // nothing playing: both slots show the empty image
  EXPECT_EQ(animation.GetCurrentTexture().first, emptyimage::GetImage(own));
  EXPECT_NE(animation.GetCurrentTexture().first, emptyimage::GetImage(*other));
}

// Three frames at 10 fps end on the third step of 0.1 s. The update that reaches the end still
// names frame 3 but no longer plays, and later ones answer -1.
TEST_F(SequenceAnimationTest, AnEndShowsTheEmptyImageAndAnswersFalseFromThenOn) {
  WriteSequence("seq", 3, 1);
  SequenceAnimation animation(runtime::Current(), kBlit);
  animation.Play(folder / "seq", "frame%03d.png", std::nullopt, 10, false, 1);
  // Asks for the first two frames; they have to arrive before the steps below can show anything.
  animation.Update(0);
  Settle();
  EXPECT_EQ(Step(animation, 0.1).frame, 2);
  EXPECT_EQ(Step(animation, 0.1).frame, 3);
  EXPECT_EQ(FrameOf(Shown(animation, "TEXTURE_DIFFUSE")), 3);

  const SequenceAnimation::Played ended = animation.Update(0.1);
  EXPECT_FALSE(ended.playing);
  EXPECT_EQ(ended.frame, 3);
  // The player hands back its last frame at an end, but the animation does not leave it on the
  // quad: both slots are cleared in the same update.
  EXPECT_EQ(Shown(animation, "TEXTURE_DIFFUSE"), emptyimage::GetImage(runtime::Current()));
  EXPECT_EQ(Shown(animation, "TEXTURE_OPACITY"), emptyimage::GetImage(runtime::Current()));
  const SequenceAnimation::Played after = animation.Update(0.1);
  EXPECT_FALSE(after.playing);
  EXPECT_EQ(after.frame, -1);
}

TEST_F(SequenceAnimationTest, AnAlphaSequenceGoesToTheOpacitySlot) {
  WriteSequence("seq", 2, 1);
  // The mask files lie in the same folder as the colour frames and differ by stem, so one folder
  // serves both patterns given to Play.
  WriteSequence("seq", 2, 1, 3, "mask", 128);
  SequenceAnimation animation(runtime::Current(), kBlit);
  animation.Play(folder / "seq", "frame%03d.png", "mask%03d.png", 10, true, 1);
  animation.Update(0);
  Settle();
  animation.Update(0);
  // Stops here on null, as the next line follows the pointer.
  ASSERT_NE(animation.GetCurrentTexture().second, nullptr);
  EXPECT_EQ(animation.GetCurrentTexture().second->GetPath(), folder / "seq/mask001.png");
  EXPECT_EQ(Shown(animation, "TEXTURE_OPACITY"), animation.GetCurrentTexture().second);
}

TEST_F(SequenceAnimationTest, AFolderWithoutFramesStillPlaysAndEndsAtOnce) {
  SequenceAnimation animation(runtime::Current(), kBlit);
  // Play answers true even with nothing to load, so a caller learns that nothing is playing from
  // the first Update.
  EXPECT_TRUE(animation.Play(folder / "missing", "frame%03d.png", std::nullopt, 10, false, 1));
  EXPECT_FALSE(animation.Update(0.1).playing);
  EXPECT_EQ(Shown(animation, "TEXTURE_DIFFUSE"), emptyimage::GetImage(runtime::Current()));
}

TEST_F(SequenceAnimationTest, TurnsAddUpAboutZ) {
  SequenceAnimation animation(runtime::Current(), kBlit);
  animation.RotateAnimation(0.5f);
  animation.RotateAnimation(0.5f);
  const maths::Quaternion turned = animation.quad.GetLocalRotation();
  const maths::Quaternion expected = glm::angleAxis(1.0f, maths::vector3(0, 0, 1));
  // A quaternion and its negative describe the same turn, so the sign of the dot product is
  // dropped: 1 or -1 both mean equal.
  EXPECT_NEAR(std::abs(glm::dot(turned, expected)), 1.0f, 1e-6f);
  // Two turns of 0.5 make 1.0 radian; a second call that replaced the first would leave 0.5.
  EXPECT_NEAR(glm::angle(turned), 1.0f, 1e-5f);
}

TEST_F(SequenceAnimationTest, PlayedOnAQuadEachFrameReadsBackAsItsImage) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the pixels");
  const std::string pattern = WriteSequence("seq", 3, 1);
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({8, 8}));
  tamrixcore::RenderTargetPtr target = testing::EngineTarget(8, 8);
  CameraNode camera(maths::vector2(8, 8));
  AimAtTarget(camera, target, 80);
  SequenceAnimation animation(runtime::Current(), kBlit);
  // The same number the camera was aimed with.
  animation.SetSequence(80);
  animation.quad.SetLocalPosition(0, 0, -1);
  // Draws one engine frame and reads the target back, so each call sees the slots as the last
  // Update left them.
  auto drawn = [&] {
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    return device->ReadPixels(gpu->TargetOf(*target));
  };

  animation.Play(folder / "seq", "frame%03d.png", std::nullopt, 10, true, 1);
  animation.Update(0);
  // Drawn before Settle, while the requested frames have not been delivered.
  const auto loading = drawn();
  ASSERT_TRUE(loading.has_value());
  EXPECT_TRUE(testing::ImagesMatch(*loading, gpu::MakeImage(8, 8, 4, 0), 0, "sequence_loading"))
      << "the empty image while the first frame loads";
  Settle();
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    // Frame 1 has arrived through the Settle above and needs no time to pass; frames 2 and 3 each
    // need a step of one frame's length, 0.1 s.
    if (frame == 1)
      animation.Update(0);
    else
      Step(animation, 0.1);
    const auto image = drawn();
    ASSERT_TRUE(image.has_value());
    for (int y = 0; y < 8; ++y) {
      // Two texels cover eight pixels, with centres at 0.25 and 0.75 of the width. Column 0
      // samples at 1/16 and column 7 at 15/16, beyond those centres, so clamping gives the pure
      // colours; columns 2 to 5 are blends and are not compared.
      const std::uint8_t* left = image->at(0, y);
      const std::uint8_t* right = image->at(7, y);
      EXPECT_EQ(std::vector<int>(left, left + 4), (std::vector<int>{frame, 10, 20, 255}));
      EXPECT_EQ(std::vector<int>(right, right + 4), (std::vector<int>{200, 100, 50, 255}));
    }
  }
  // The nodes are destroyed while the device is still installed, and the device is taken out last.
  animation.Destroy();
  camera.Destroy();
  gpu_engine::GpuRenderDevice::Uninstall();
}

}  // namespace
}  // namespace glimmora::render
