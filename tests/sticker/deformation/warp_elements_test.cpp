// The version-1 warps under the shared trigger tree, and what a radial warp's render needs.
#include "sticker/deformation/warp_elements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/deformation/warp_entry_json.h"
#include "sticker/support/scripted_source.h"
#include "sticker/support/trigger_element_double.h"

namespace glimmora::sticker {
namespace {

using testing::Json;

// Fixture for warps driven through Update. The trigger tree must be initialised in the runtime
// current for the test before a warp is updated; Make then builds a parsed warp without a camera,
// and Run plays a list of frames and records what was visible.
class Version1Warps : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(runtime::Current().Get<cutebehavior>().Initialize()); }

  template <class Warp>
  std::shared_ptr<Warp> Make(const std::string& entry) {
    auto warp = std::make_shared<Warp>(runtime::Current(), nullptr);
    EXPECT_TRUE(warp->ParseConfig(Json(entry), "m"));
    return warp;
  }
  // Updates the warp once per frame with the frame's action codes; answers its visibility after each.
  template <class Warp>
  static std::vector<bool> Run(Warp& warp, const std::vector<std::vector<std::int64_t>>& frames) {
    std::vector<bool> shown;
    for (const auto& codes : frames) {
      // HeadState carries only a pointer to this list, so it must outlive the Update call; a fresh
      // list per frame keeps codes from leaking into the next.
      ActionList actions;
      for (const std::int64_t code : codes) actions.push_back(testing::Actions({code}).front());
      warp.Update(0.033, HeadState{nullptr, std::nullopt, std::nullopt, &actions});
      shown.push_back(warp.IsVisible());
    }
    return shown;
  }
};

TEST_F(Version1Warps, TheTriggerTreeShowsARadialWarpForItsDisplayFrames) {
  auto warp = Make<bezier>(testing::RadialJson("a", "[16, 45]", R"(, "triggerType": 4, "displayFrames": 3)"));
  warp->SetShow(true);  // a triggered warp waits for its action
  EXPECT_FALSE(warp->IsVisible());
  // Code 7 does not match triggerType 4, so the warp first shows at the third frame. It stays for
  // three frames, then hides at the sixth although code 4 is still present: an action that is
  // merely held does not start it again.
  const std::vector<bool> shown = Run(*warp, {{}, {7}, {4}, {4}, {4}, {4}, {}});
  EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, true, false, false}));
  EXPECT_EQ(warp->stateType, behdefined::stateType::NULL_STATE);
}

TEST_F(Version1Warps, AnUntriggeredRadialWarpPlaysEveryUpdateAndRestartsWhenHidden) {
  auto warp = Make<bezier>(testing::RadialJson("a", "[0, 16, 32]"));
  // Without a triggerType the action codes make no difference: it shows with none and with code 4
  // alike.
  EXPECT_EQ(Run(*warp, {{}, {4}}), (std::vector<bool>{true, true}));
  EXPECT_EQ(warp->stateType, behdefined::stateType::Playing);
  // Moves the ratios off their starting value, so that the 0.8 checked after hiding can only come
  // from a reset.
  warp->ratiox = warp->ratioy = 3;
  warp->SetShow(false);
  EXPECT_FALSE(warp->IsVisible());
  EXPECT_EQ(warp->stateType, behdefined::stateType::NULL_STATE);
  EXPECT_FALSE(warp->lastAction);
  EXPECT_TRUE(warp->action.empty());
  EXPECT_DOUBLE_EQ(warp->ratiox, 0.8);
  warp->SetShow(true);
  EXPECT_TRUE(warp->IsVisible());
}

TEST_F(Version1Warps, APatchMoveRunsNoTriggerLogic) {
  auto triggered = Make<transfer>(testing::PatchJson("a", R"(, "triggerType": 4, "displayFrames": 2)"));
  auto plain = Make<transfer>(testing::PatchJson("b"));
  plain->SetShow(true);
  // The matching code is present in every frame, yet the patch never appears; compare the radial
  // warp above, which the same trigger shows.
  EXPECT_EQ(Run(*triggered, {{4}, {4}, {4}}), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Run(*plain, {{4}, {}, {}}), (std::vector<bool>{true, true, true}));
  // A box at (335, 650), 100 wide, centres the circle on the head origin, at the front depth.
  EXPECT_EQ(plain->GetLocalPosition(), maths::vector3(0.0f, 0.0f, 0.05f));
  // Frames are counted on every update, even while hidden and beyond the displayFrames of 2.
  // Hiding sets the count back to zero.
  EXPECT_EQ(triggered->curFrame, 3);
  triggered->SetShow(false);
  EXPECT_EQ(triggered->curFrame, 0);
}

// A radial warp with a main camera of 64 x 64 pixels.
std::shared_ptr<bezier> CameraWarp() {
  // This size is what the render later passes on as the aspect parameter, so the last check of the
  // test below depends on it.
  auto camera = std::make_shared<render::CameraNode>(maths::vector2(64, 64));
  camera->CreateRealCameraProjection(0.01f, 20.0f);
  auto warp = std::make_shared<bezier>(runtime::Current(), camera);
  EXPECT_TRUE(warp->ParseConfig(Json(testing::RadialJson("a")), "m"));
  return warp;
}

TEST(RadialWarpRender, WithoutTheFramesCameraPictureOnlyThePlaceChanges) {
  auto source = testing::ScriptedSource::Install();
  auto warp = CameraWarp();
  const int centre = render::UniformSlot("UNIFORM_CENTERPOS");
  const int aspect = render::UniformSlot("UNIFORM_RATIOASPECT");
  warp->Render();
  // Nil means the parameter was never written: the render stopped before its shader inputs, after
  // having placed the warp.
  EXPECT_TRUE(warp->render->GetParameter(centre).isNil());
  EXPECT_TRUE(warp->render->GetParameter(aspect).isNil());
  EXPECT_FLOAT_EQ(warp->GetLocalPosition().z, warp->position.z);

  // The same warp is rendered again with only the picture added, so any change in its parameters
  // comes from that.
  source->videoTexture = std::make_shared<tamrixcore::TextureEntity>();
  warp->Render();
  EXPECT_FALSE(warp->render->GetParameter(centre).isNil());
  EXPECT_EQ(warp->render->GetParameter(aspect), value::Value(maths::vector2(64, 64)));
}

}  // namespace
}  // namespace glimmora::sticker
