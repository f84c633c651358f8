// The smart-enhance proxy: every row of its state table (the gradual reveal with its first step
// discarded, the ratio reaching exactly 1, Enable ignored while on, Disable keeping the ratio, a new
// reveal starting again from 0, nothing before Init), the parameters written as plain numbers, and
// on pixels through the post-effect library: at ratio 0.5 the enhanced share differs from the input
// and the rest equals it within 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cutter_stage.h"
#include "pages/cutter/smart_enhance_proxy.h"
#include "platform/tamrixcore/metadata.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::pages::cutter::testing {
namespace {

using value::Value;

// Drives a SmartEnhanceProxy by hand, with made-up time steps instead of a running page, and reads
// the result from the parameters of the post effect it owns. Init has to come first, since the
// helpers Parameter, Ratio and On go straight through proxy_.post. From there Enable sets the
// level and length, OnUpdated moves the ratio, and Disable switches the effect off. The last test
// draws a picture through the camera to compare real pixels with those numbers.
class ProxyTest : public CutterStage {
 protected:
  Value Parameter(std::string_view name) const { return proxy_.post->post->GetParameter(name); }
  double Ratio() const { return Parameter("split_ratio").asNumber().value_or(-1); }
  bool On() const { return proxy_.post->post->isEnabled(); }

  SmartEnhanceProxy proxy_;
};

TEST_F(ProxyTest, InitMakesThePostEffectOnceAndBeforeItNothingActs) {
  EXPECT_FALSE(proxy_.IsInit());
  // All three calls come before Init. The checks below read the fields as well as the state, so an
  // Enable that stored its 300 ms for later would be noticed.
  proxy_.Enable(2, 300);
  proxy_.OnUpdated(0.1);
  proxy_.Disable();
  EXPECT_EQ(proxy_.state, SmartEnhanceProxy::DISABLE);
  EXPECT_FALSE(proxy_.firstUpdated);
  EXPECT_EQ(proxy_.shiftMs, 0.0);
  EXPECT_TRUE(camera_->PostEffects().empty());

  proxy_.Init(camera_);
  ASSERT_TRUE(proxy_.IsInit());
  EXPECT_EQ(proxy_.state, SmartEnhanceProxy::DISABLE);
  ASSERT_EQ(camera_->PostEffects().size(), 1u);
  EXPECT_EQ(proxy_.post->post->GetScriptPath(), "comm:script/tamrixengine/posteffect/smart_enhance.lua");
  // Holding the pointer lets the second Init be checked by identity: the same effect must remain,
  // not an equal one made in its place.
  const std::shared_ptr<render::PostEffect> first = proxy_.post;
  proxy_.Init(camera_);
  EXPECT_EQ(proxy_.post, first);
  EXPECT_EQ(camera_->PostEffects().size(), 1u) << "made once";
}

TEST_F(ProxyTest, AfterForgetTheNextInitMakesANewEffectOnTheNewCamera) {
  proxy_.Init(camera_);
  proxy_.Enable(2, 0);
  engine_.GetSceneManager().DeleteScene(scene_);  // the page's exit
  EXPECT_TRUE(proxy_.post->post->isReleased());
  // Deleting the scene releases the effect, yet the proxy still points to it. Forget drops that
  // pointer, and without it the next Init would find an effect already made and keep the released
  // one.
  proxy_.Forget();
  EXPECT_FALSE(proxy_.IsInit());
  EXPECT_EQ(proxy_.state, SmartEnhanceProxy::DISABLE);
  const tamrixcore::ScenePtr again = engine_.GetSceneManager().CreateScene("video_cutter");
  const tamrixcore::CameraPtr camera = glimmora::testing::OrthoCamera(again, "MainCamera", kMainSequence);
  proxy_.Init(camera);
  ASSERT_TRUE(proxy_.IsInit());
  EXPECT_EQ(camera->PostEffects().size(), 1u);
  // This call also shows that Forget cleared the state: the proxy was on before the exit, and an
  // Enable while on would have been ignored.
  proxy_.Enable(1, 0);
  EXPECT_TRUE(On());
  EXPECT_EQ(Parameter("model_level"), value::Num(1));
}

// Each case: Enable(level, shiftMs), then the updates, then what the proxy shows.
TEST_F(ProxyTest, TheRevealFollowsRealTimeFromTheFirstUpdateAfterEnable) {
  // shiftMs is in milliseconds and the updates are in seconds. The expected ratio is the sum of
  // all updates but the first, times 1000, divided by shiftMs and held at 1: for {5.0, 0.15} and
  // 300 it is 150 / 300 = 0.5.
  struct Case {
    const char* name;
    double shiftMs;
    std::vector<double> updates;
    double ratio;
    int state;
  };
  const Case cases[] = {
      {"the first update, even of 5 s, is discarded", 300, {5.0}, 0.0, SmartEnhanceProxy::TRANSITION},
      {"0.15 s after the first gives half", 300, {5.0, 0.15}, 0.5, SmartEnhanceProxy::TRANSITION},
      {"0.3 s after the first gives exactly 1", 300, {0.016, 0.1, 0.2}, 1.0, SmartEnhanceProxy::ENABLE},
      {"past the length gives exactly 1", 300, {0.016, 2.0}, 1.0, SmartEnhanceProxy::ENABLE},
      {"no updates: ratio 0", 300, {}, 0.0, SmartEnhanceProxy::TRANSITION},
      {"shiftMs 0 is at once", 0, {}, 1.0, SmartEnhanceProxy::ENABLE},
      {"shiftMs 0 and updates change nothing", 0, {0.1, 0.2}, 1.0, SmartEnhanceProxy::ENABLE},
      {"a negative shiftMs behaves as 0", -5, {0.1}, 1.0, SmartEnhanceProxy::ENABLE},
      {"updates past the end change nothing", 300, {0, 0.3, 0.1, 0.1}, 1.0, SmartEnhanceProxy::ENABLE},
  };
  proxy_.Init(camera_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one proxy, so each must be switched off before the next Enable can take
    // effect. Because Disable keeps the old ratio, a row that expects 0 after a row that ended at
    // 1 also proves that Enable resets it.
    proxy_.Disable();
    proxy_.Enable(1, c.shiftMs);
    EXPECT_TRUE(On());
    EXPECT_EQ(Parameter("model_level"), value::Num(1)) << "a plain number";
    for (double dt : c.updates) proxy_.OnUpdated(dt);
    EXPECT_DOUBLE_EQ(Ratio(), c.ratio);
    EXPECT_TRUE(Parameter("split_ratio").isNumber());
    EXPECT_EQ(proxy_.state, c.state);
  }
}

TEST_F(ProxyTest, EnableWhileOnOrInTransitionChangesNothingAndDisableKeepsTheRatio) {
  proxy_.Init(camera_);
  proxy_.Enable(2, 300);
  proxy_.OnUpdated(1.0);
  // The step of 1.0 s is dropped, so only 0.06 s counts: 60 / 300 = 0.2. The check allows a tiny
  // rounding difference.
  proxy_.OnUpdated(0.06);
  const double ratio = Ratio();
  EXPECT_NEAR(ratio, 0.2, 1e-9);
  // If this call were accepted, its length of 0 would put the ratio at 1 at once, so level, length
  // and ratio are each checked for the old value.
  proxy_.Enable(0, 0);
  EXPECT_EQ(proxy_.state, SmartEnhanceProxy::TRANSITION);
  EXPECT_EQ(Parameter("model_level"), value::Num(2)) << "not even the level";
  EXPECT_EQ(proxy_.shiftMs, 300.0);
  EXPECT_DOUBLE_EQ(Ratio(), ratio);

  proxy_.Disable();
  EXPECT_EQ(proxy_.state, SmartEnhanceProxy::DISABLE);
  EXPECT_FALSE(On());
  EXPECT_DOUBLE_EQ(Ratio(), ratio) << "the ratio keeps its value";
  proxy_.OnUpdated(0.1);
  EXPECT_DOUBLE_EQ(Ratio(), ratio) << "no transition runs while off";
  proxy_.Disable();
  EXPECT_EQ(proxy_.state, SmartEnhanceProxy::DISABLE);

  // A new gradual Enable starts again from 0 and discards its first step again.
  proxy_.Enable(0, 200);
  EXPECT_DOUBLE_EQ(Ratio(), 0.0);
  // True here means that the proxy is still waiting for the first update; the step of 3.0 s below
  // uses it up and leaves timeOffset at 0.
  EXPECT_TRUE(proxy_.firstUpdated);
  proxy_.OnUpdated(3.0);
  EXPECT_DOUBLE_EQ(Ratio(), 0.0);
  EXPECT_EQ(proxy_.timeOffset, 0.0);
  // 50 ms of the new length of 200 ms give 0.25, so the earlier length of 300 no longer counts.
  proxy_.OnUpdated(0.05);
  EXPECT_DOUBLE_EQ(Ratio(), 0.25);

  // The total is now 0.25 s, past the 0.2 s length, which ends the transition.
  proxy_.OnUpdated(0.2);
  EXPECT_EQ(proxy_.state, SmartEnhanceProxy::ENABLE);
  proxy_.Enable(1, 100);
  EXPECT_EQ(proxy_.state, SmartEnhanceProxy::ENABLE) << "ignored while on";
  EXPECT_EQ(Parameter("model_level"), value::Num(0));
}

// A low-contrast picture: grey rising from 100 to 140 down the frame.
gpu::Image LowContrast() {
  // Only the first three channels of each pixel are overwritten below. Dividing by kSize - 1 makes
  // the last row exactly 140, while integer division rounds the rows between down.
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      std::fill_n(image.at(x, y), 3, static_cast<std::uint8_t>(100 + 40 * y / (kSize - 1)));
  return image;
}

TEST_F(ProxyTest, HalfwayThroughTheRevealOnlyTheEnhancedShareDiffersFromTheInput) {
  gpu::GlesDevice* device = glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the enhanced share's pixels");
  const gpu::Image picture = LowContrast();
  tamrixcore::RenderPtr quad = glimmora::testing::QuadRender(scene_, glimmora::testing::kBlit);
  quad->SetSequence(kMainSequence);
  ASSERT_TRUE(quad->CreateResource());
  const int diffuse = engine_.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  ASSERT_TRUE(quad->PushMetadata(diffuse, std::make_shared<tamrixcore::TextureBufferMetadata>(
                                              maths::vector2(kSize, kSize), picture.pixels)));
  // The plain drawing is compared before the proxy exists, so a difference found later comes from
  // the effect and not from the quad or the blit.
  ASSERT_TRUE(glimmora::testing::ImagesMatch(MainView(), picture, 1, "cutter_plain"));

  proxy_.Init(camera_);
  ASSERT_TRUE(proxy_.post->post->isReady()) << "the effect of the post-effect library";
  proxy_.Enable(2, 300);
  proxy_.OnUpdated(4.0);
  proxy_.OnUpdated(0.15);
  ASSERT_DOUBLE_EQ(Ratio(), 0.5);
  const gpu::Image half = MainView();
  int inside = 0, differs = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // One channel is enough to compare, since the input is grey and its three colour channels
      // are equal.
      const int difference = std::abs(half.at(x, y)[1] - picture.at(x, y)[1]);
      // The two columns at the split belong to neither side, as filtering may mix them. With a
      // kSize of 64, columns 0 to 30 count as inside, 33 onwards as outside, and 31 and 32 are
      // skipped.
      if (x <= kSize / 2 - 2) {
        ++inside;
        differs += difference > 1;
      } else if (x >= kSize / 2 + 1) {
        ASSERT_LE(difference, 1) << "unchanged outside the share at " << x << "," << y;
      }
    }
  // A third is asked for and not the whole share, because an enhancement may leave some greys
  // within 1 of the input.
  EXPECT_GT(differs, inside / 3) << "the share inside is enhanced";

  // The ratio is still 0.5 here, so the plain picture must come from the effect being off and not
  // from the split.
  proxy_.Disable();
  EXPECT_TRUE(glimmora::testing::ImagesMatch(MainView(), picture, 1, "cutter_disabled"));
}

}  // namespace
}  // namespace glimmora::pages::cutter::testing
