// The sharpen, skin-smoothing and face-beauty entries: their layers follow the features, the
// drivers get what the host sets, and the per-frame updates switch the layers frame by frame.
#include <gtest/gtest.h>

#include "beauty/face_beauty.h"
#include "beauty/skin_smooth.h"
#include "entries_fixture.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/post_effect_service.h"
#include "render/nodes/camera_node.h"

namespace glimmora::camera {
namespace {

using entry_testing::StartedEntryTest;

// A post-effect script host that loads every script but the ones it refuses.
class ScriptHost : public tamrixcore::IPostEffectScriptHost {
 public:
  explicit ScriptHost(std::string refused) : refused_(std::move(refused)) {}
  bool Initialize(tamrixcore::PostEffectEntity& effect) override {
    // A script is refused when its path contains refused_ anywhere, so "laplacesharp" is enough to
    // refuse "comm:script/tamrixengine/posteffect/laplacesharp" while other scripts go on loading.
    return effect.GetScriptPath().find(refused_) == std::string::npos;
  }
  void SetParameter(tamrixcore::PostEffectEntity&, std::string_view, const value::Value&) override {}
  void Release(tamrixcore::PostEffectEntity&) override {}

 private:
  std::string refused_;
};

class BeautyEntries : public StartedEntryTest {
 protected:
  // Gives an empty list both when the layer has no camera and when its camera has no effects, so
  // the tests check the size before they index into it.
  std::vector<tamrixcore::PostEffectPtr> EffectsOf(std::string_view layer) {
    auto camera = runtime::Current().Get<render::RenderQueue>().GetCamera(layer);
    return camera ? camera->camera->PostEffects() : std::vector<tamrixcore::PostEffectPtr>{};
  }
};

TEST_F(BeautyEntries, SharpenLoadsTheLaplaceScriptWithItsStrengthAtZero) {
  Start();
  // Neither setter loads the effect: before InitSharpen both answer false.
  EXPECT_EQ(Call("SetParameterOfSharpen", {value::Num(0.5)}), value::Bool(false));
  EXPECT_EQ(Call("SetShowSharpen", {value::Bool(true)}), value::Bool(false));
  EXPECT_EQ(Call("InitSharpen"), value::Bool(true));
  EXPECT_TRUE(LayerOn("Sharpen"));
  // This list is a copy holding shared effects, so effects[0] can still be asked about its state
  // after ReleaseSharpen has taken it off the layer.
  const auto effects = EffectsOf("Sharpen");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->GetScriptPath(), "comm:script/tamrixengine/posteffect/laplacesharp");
  EXPECT_EQ(effects[0]->GetParameter("sharpStrength"), value::Value(maths::vector1(0.0f)));

  // A second init answers true but must not stack another effect. The effect held from the first
  // init must also stay the live one, since the strength set next is read back through it.
  EXPECT_EQ(Call("InitSharpen"), value::Bool(true));
  EXPECT_EQ(EffectsOf("Sharpen").size(), 1u);
  EXPECT_EQ(Call("SetParameterOfSharpen", {value::Num(0.5)}), value::Bool(true));
  EXPECT_EQ(effects[0]->GetParameter("sharpStrength"), value::Value(maths::vector1(0.5f)));
  EXPECT_EQ(Call("SetShowSharpen", {value::Bool(false)}), value::Bool(true));
  // Hiding disables the effect itself; it stays loaded, and only the release below marks it
  // released.
  EXPECT_FALSE(effects[0]->isEnabled());

  EXPECT_EQ(Call("ReleaseSharpen"), value::Bool(true));
  EXPECT_FALSE(LayerOn("Sharpen"));
  EXPECT_TRUE(effects[0]->isReleased());
  // After the release the setter refuses again as it did before the init, while releasing once
  // more still answers true.
  EXPECT_EQ(Call("SetParameterOfSharpen", {value::Num(0.5)}), value::Bool(false));
  EXPECT_EQ(Call("ReleaseSharpen"), value::Bool(true));
}

TEST_F(BeautyEntries, ASharpenScriptThatDoesNotLoadLeavesNoEffectAndTheLayerOff) {
  Start();
  auto& service = runtime::Current().Get<tamrixcore::Engine>().GetPostEffectService();
  // The host has to be in place before InitSharpen, because the script is loaded inside that call.
  service.SetScriptHost(std::make_shared<ScriptHost>("laplacesharp"));
  EXPECT_EQ(Call("InitSharpen"), value::Bool(false));
  EXPECT_FALSE(LayerOn("Sharpen"));
  EXPECT_EQ(Call("SetParameterOfSharpen", {value::Num(0.5)}), value::Bool(false));
  // With the refusing host gone the same entry succeeds. Finding exactly one effect shows that the
  // failed attempt neither left one behind nor blocked a later try.
  service.SetScriptHost(nullptr);
  EXPECT_EQ(Call("InitSharpen"), value::Bool(true));
  EXPECT_EQ(EffectsOf("Sharpen").size(), 1u);
}

TEST_F(BeautyEntries, TheSkinColourBeforeTheFirstLoadIsRefusedByTheDriver) {
  Start();
  // Unlike the strength entry, the colour entry does not load the driver; the call reaches it
  // unloaded, and its error line comes with the false answer.
  EXPECT_EQ(Call("SetMeanSkinRGBForSkinSmooth", {value::Num(0.8), value::Num(0.6), value::Num(0.5)}),
            value::Bool(false));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[SkinSmooth] not initialized"));
  EXPECT_FALSE(LayerOn("SkinSmooth"));
  EXPECT_EQ(Call("SetShowSkinSmooth", {value::Bool(true)}), value::Bool(false));
}

TEST_F(BeautyEntries, TheFirstStrengthLoadsSkinSmoothingAndTheLayerFollowsWhetherItWorks) {
  CameraEntry& main = Start({.platform = Platform::Android, .appQam = true});
  // The runtime owns the driver, and this reference serves through load and unload: Created() and
  // Disabled() report its state, not whether the object exists.
  beauty::SkinSmooth& smooth = runtime::Current().Get<beauty::SkinSmooth>();
  EXPECT_EQ(Call("SetStrengthForSkinSmooth", {value::Num(0.6)}), value::Bool(true));
  EXPECT_TRUE(log.Contains("Start Load SkinSmooth"));
  EXPECT_TRUE(log.Contains("End Load SkinSmooth"));
  EXPECT_TRUE(main.State().skinsmoothloaded);
  // The strength that caused the load must survive it; a load that reset the driver afterwards
  // would lose the 0.6.
  EXPECT_EQ(smooth.Strength(), 0.6);
  EXPECT_EQ(Call("SetMeanSkinRGBForSkinSmooth", {value::Num(0.8), value::Num(0.6), value::Num(0.5)}),
            value::Bool(true));

  // The strength call only loads and stores. The layer, the quad and the frame count are settled
  // by the per-frame update, so they are read after it.
  main.SyncUpdate();
  EXPECT_TRUE(LayerOn("SkinSmooth"));
  EXPECT_EQ(smooth.SmoothedFrames(), 1);
  // When the driver has smoothed the frame, the layer's own first quad is switched off.
  EXPECT_FALSE(FirstQuadOn(render::RenderLayer::SkinSmooth));
  EXPECT_EQ(smooth.LastInput(), runtime::Current().Get<render::RenderQueue>().GetLinkedTexture("SkinSmooth"));

  // Too weak to show: the frame disables the driver and switches the layer off.
  Call("SetStrengthForSkinSmooth", {value::Num(0.0005)});
  main.SyncUpdate();
  EXPECT_FALSE(LayerOn("SkinSmooth"));
  EXPECT_TRUE(smooth.Disabled());
  EXPECT_TRUE(log.Contains("[SkinSmooth] don't show"));
  // Working again: the layer comes back in that frame.
  Call("SetStrengthForSkinSmooth", {value::Num(0.3)});
  // The count goes from 1 to 2 over three frames, which shows that the weak frame in between was
  // not smoothed.
  main.SyncUpdate();
  EXPECT_TRUE(LayerOn("SkinSmooth"));
  EXPECT_EQ(smooth.SmoothedFrames(), 2);
  // Hidden works as too weak.
  EXPECT_EQ(Call("SetShowSkinSmooth", {value::Bool(false)}), value::Bool(true));
  // Hiding, too, is judged on the layer only after a frame has run.
  main.SyncUpdate();
  EXPECT_FALSE(LayerOn("SkinSmooth"));

  EXPECT_EQ(Call("UnLoadSkinSmooth"), value::Bool(true));
  EXPECT_TRUE(log.Contains("Unload SkinSmooth"));
  EXPECT_FALSE(smooth.Created());
  EXPECT_FALSE(main.State().skinsmoothloaded);
}

TEST_F(BeautyEntries, LoadsAndUnloadsArrivingDuringALoadAreRefused) {
  CameraEntry& main = Start();
  // Pointers to members let one loop raise the loading flag of each feature next to the entries it
  // guards.
  const struct {
    bool feature::EntryState::*loading;
    const char *load, *unload;
  } features[] = {{&feature::EntryState::skinsmoothloading, "LoadSkinSmooth", "UnLoadSkinSmooth"},
                  {&feature::EntryState::facebeautyloading, "LoadFaceBeauty", "UnLoadFaceBeauty"},
                  {&feature::EntryState::facereshapeloading, "LoadFaceReshape", "UnLoadFaceReshape"}};
  for (const auto& feature : features) {
    // The flag is raised by hand to stand for a load under way; while it is up, both entries must
    // answer false.
    main.State().*feature.loading = true;
    EXPECT_EQ(Call(feature.load), value::Bool(false)) << feature.load;
    EXPECT_EQ(Call(feature.unload), value::Bool(false)) << feature.unload;
    // The flag has to come down first, or the load and unload below would be refused as well. Both
    // then succeed, so the refused calls left nothing half done.
    main.State().*feature.loading = false;
    EXPECT_EQ(Call(feature.load), value::Bool(true)) << feature.load;
    EXPECT_EQ(Call(feature.unload), value::Bool(true)) << feature.unload;
  }
}

TEST_F(BeautyEntries, FaceBeautyLoadsOnItsFirstStrengthAndItsQuadFollowsWhetherThePassRendered) {
  CameraEntry& main = Start({.platform = Platform::Android, .appQam = true});
  beauty::FaceBeauty& beauty = runtime::Current().Get<beauty::FaceBeauty>();
  // Showing does not load the driver, so it is refused until LoadFaceBeauty has run.
  EXPECT_EQ(Call("SetShowFaceBeauty", {value::Bool(true)}), value::Bool(false));
  EXPECT_EQ(Call("LoadFaceBeauty"), value::Bool(true));
  main.SyncUpdate();
  EXPECT_TRUE(LayerOn("FaceBeautify"));
  EXPECT_EQ(beauty.RenderedFrames(), 0);  // every strength at 0: nothing rendered
  EXPECT_TRUE(FirstQuadOn(render::RenderLayer::FaceBeautify));

  EXPECT_EQ(Call("SetStrengthForFaceBeauty",
                 {value::Int(static_cast<int>(beauty::beauty_typeid::WHITEN)), value::Num(0.4)}),
            value::Bool(true));
  EXPECT_EQ(beauty.Strength(beauty::beauty_typeid::WHITEN), 0.4);
  main.SyncUpdate();
  // One strength above 0 is enough for the pass to render. The quad then goes off, the opposite of
  // the frame before, where nothing was rendered and the quad drew.
  EXPECT_EQ(beauty.RenderedFrames(), 1);
  EXPECT_FALSE(FirstQuadOn(render::RenderLayer::FaceBeautify));
  EXPECT_EQ(beauty.LastInput(),
            runtime::Current().Get<render::RenderQueue>().GetLinkedTexture("FaceBeautify"));

  // Hidden: the frame is not valid and the layer goes off.
  Call("SetShowFaceBeauty", {value::Bool(false)});
  main.SyncUpdate();
  EXPECT_FALSE(LayerOn("FaceBeautify"));
  Call("SetShowFaceBeauty", {value::Bool(true)});
  // Showing again needs no new load: the next frame brings the layer back.
  main.SyncUpdate();
  EXPECT_TRUE(LayerOn("FaceBeautify"));
  // The unload switches the layer off within the call; no frame runs before the check.
  EXPECT_EQ(Call("UnLoadFaceBeauty"), value::Bool(true));
  EXPECT_FALSE(LayerOn("FaceBeautify"));
}

TEST_F(BeautyEntries, AFaceBeautyStrengthLoadsTheDriverInTheSameCall) {
  CameraEntry& main = Start();
  EXPECT_EQ(Call("SetStrengthForFaceBeauty", {value::Int(1), value::Num(0.5)}), value::Bool(true));
  EXPECT_TRUE(main.State().facebeautyloaded);
  // Type 1 is BRIGHT_EYE. Reading 0.5 here shows that the value was stored as well as used to
  // trigger the load.
  EXPECT_EQ(runtime::Current().Get<beauty::FaceBeauty>().Strength(beauty::beauty_typeid::BRIGHT_EYE), 0.5);
}

TEST_F(BeautyEntries, FaceBeautyStrengthsAreStoredUncheckedWhateverTheType) {
  Start();
  beauty::FaceBeauty& beauty = runtime::Current().Get<beauty::FaceBeauty>();
  const struct {
    std::int64_t type;
    // The strengths 1.5 and -0.2 lie outside 0 to 1, and the types 7 and -1 outside 0 to 6; each
    // is expected back exactly as sent.
    double strength;
  } cases[] = {{0, 1.5}, {3, -0.2}, {6, 0.75}, {7, 0.5}, {-1, 0.5}};
  for (const auto& c : cases) {
    EXPECT_EQ(Call("SetStrengthForFaceBeauty", {value::Int(c.type), value::Num(c.strength)}),
              value::Bool(true))
        << c.type;
    EXPECT_EQ(beauty.GetBeautyStrength(c.type), c.strength) << c.type;
  }
  // Types outside 0 to 6 change nothing: the clear/whiten pass follows types 5 and 6 alone.
  EXPECT_TRUE(beauty.need_clear_or_whiten);
  // Type 6 was stored at 0.75 above and type 5 is never set here, so putting 6 back to 0 leaves
  // nothing that needs the pass.
  Call("SetStrengthForFaceBeauty", {value::Int(6), value::Num(0.0)});
  EXPECT_FALSE(beauty.need_clear_or_whiten);
}

TEST_F(BeautyEntries, ExitUnloadsTheBeautyFeatures) {
  CameraEntry& main = Start();
  Call("LoadSkinSmooth");
  Call("LoadFaceBeauty");
  Call("LoadFaceReshape");
  // No unload entry is called first: Exit alone has to take all three features down. The reshape
  // is checked by its loaded flag, the other two by their drivers.
  main.Exit();
  EXPECT_FALSE(runtime::Current().Get<beauty::SkinSmooth>().Created());
  EXPECT_FALSE(runtime::Current().Get<beauty::FaceBeauty>().Created());
  EXPECT_FALSE(main.State().facereshapeloaded);
}

}  // namespace
}  // namespace glimmora::camera
