// The blooms: the four-step chain of "TEbloom", "bloom" and "custom_bloom" (targets, steps on the
// quarter grid, fields and hints, the threshold names, the caller's texture), the pyramid of
// "advancedbloom" (targets, texel sizes from `fbosize`) and the avatar's fixed-size "halvine_blur"
// (its working size whatever the view, the push form, both paths); a halo around a bright patch and
// nothing on a dark frame; how each draws on with a field of the wrong kind or a file missing.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <variant>

#include "effect_fixture.h"
#include "missing_file.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "posteffect/effect_catalogue.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "testing/recording_device.h"
#include "value/table.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::RecordedEvent;
using glimmora::testing::SharedDevice;
using value::Value;

// The avatar bloom can be named through two roots, and the test of its fixed size runs under both.
// The paths differ in the prefix and in the "script/" folder after it.
const std::string kHalvineComm = "comm:script/tamrixutility/posteffect/halvine_blur";
const std::string kHalvineScrs = "scrs:tamrixutility/posteffect/halvine_blur";

// A value of another type yields a T filled with NaN instead of an exception, so the comparison at
// the call site fails and reports itself.
template <class T>
T As(const gpu::UniformValue& value) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  return T(std::nanf(""));
}

// Tests drive an effect in one of two ways: Effect attaches it to the fixture's camera at kSize,
// and OnView to a camera of its own on a view of chosen size. RecordFrame then draws one frame and
// returns that effect's passes in order, so an index into the result is a pass number.
class Bloom : public EffectTest {
 protected:
  // Puts the recorder between the engine and the shared device, so that the draws of a frame can
  // be looked at afterwards.
  gpu::IDevice& DrawingDevice() override { return recorder_; }
  // A camera drawing into the view at `width` x `height`.
  tamrixcore::PostEffectPtr OnView(const std::string& script, int width, int height) {
    // The size is set before the effect is made, so its first frame already runs at that size.
    // These checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(engine_.GetFramework().SetResolution({width, height}));
    // The camera is made once per test and reused by later calls, which only add an effect to it.
    if (!view_) view_ = glimmora::testing::OrthoCamera(scene_, "view", 2);
    tamrixcore::PostEffectPtr effect = view_->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(script));
    EXPECT_TRUE(effect->CreateResource()) << script;
    return effect;
  }
  void Resize(int width, int height) { ASSERT_TRUE(engine_.GetFramework().SetResolution({width, height})); }
  void TearDown() override {
    // Clears up even after a failed ASSERT has left a test early. The loop runs over a copy of the
    // list, since deleting takes effects off the camera's own. The resolution goes back to kSize
    // before the fixture's own teardown.
    if (view_) {
      for (const auto& effect : std::vector(view_->PostEffects())) view_->DeletePostEffect(effect);
      engine_.GetFramework().SetResolution({kSize, kSize});
    }
    EffectTest::TearDown();
  }
  // Draws of the scene and of other attached effects are dropped by comparing material ids with
  // the effect's own. That is why two blooms can sit on one camera and still be counted apart.
  std::vector<RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    // Tests look these names up in the recorded draws, so they must match the materials' spelling
    // letter for letter. The two spellings of the luminance threshold are two different uniforms.
    recorder_.Watch({"GAUSSIAN_STEP", "SIGMA", "BLOOM_MODE", "BLOOM_COLOR", "LUMINANCE_THRESHOLD",
                     "LUMINACE_THRESHOLD", "COMBINE_WEIRHT", "TEXELSIZE", "BLOOM_THRESHOLD", "BLUR_RADIUS",
                     "BLOOM_PARAM", "GAMMA", "MAXLUMINANCE", "TEXTURE_DIFFUSE", "TEXTURE_BLUR1",
                     "TEXTURE_GLOSSINESS", "TEXTURE_CURVE"});
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }
  // Asks the device for the size at the time of the call, not of the draw, so use it before the
  // view is resized or the effect deleted.
  gpu::TextureSize SizeOf(const RecordedEvent& draw) const {
    return SharedDevice().GetTargetSize(draw.target);
  }
  // Turns a texture that a pass sampled back into the render target it belongs to, which lets a
  // test prove that one pass reads what another wrote. The result is a default handle if the
  // uniform is missing or is no texture.
  gpu::RenderTargetHandle TargetOf(const RecordedEvent& draw, const char* name) const {
    const auto found = draw.uniforms.find(name);
    if (found != draw.uniforms.end())
      if (const auto* texture = std::get_if<gpu::TextureHandle>(&found->second))
        return recorder_.TargetOfColour(*texture);
    return {};
  }
  maths::vector2 Texel(const RecordedEvent& draw) const {
    return As<maths::vector2>(draw.uniforms.at("TEXELSIZE"));
  }

  // Wraps the shared device, whose handles therefore also serve for the size and pixel queries
  // made directly on SharedDevice().
  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
  tamrixcore::CameraPtr view_;
};

// The tolerance only forgives float rounding. It is far below the gap between neighbouring
// candidates, such as 1/63 and 16/1000.
void ExpectPair(maths::vector2 seen, float x, float y) {
  EXPECT_NEAR(seen.x, x, 1e-7f);
  EXPECT_NEAR(seen.y, y, 1e-7f);
}

// --- the four-step chain ---

TEST_F(Bloom, TheChainStepsOnTheQuarterGridAndFollowsAResizeFromTheNextFrame) {
  // Six blurs and a combine are common to the three scripts. "TEbloom" and "bloom" put one more
  // pass in front of them, while "custom_bloom" starts blurring at once. The step is the blur
  // distance in texels of the quarter grid.
  struct Case {
    const char* name;
    int queue;
    std::size_t passes;
    float step;
  };
  for (const Case& c :
       {Case{"TEbloom", 500, 8, 1}, Case{"bloom", 501, 8, 2}, Case{"custom_bloom", 500, 7, 2}}) {
    SCOPED_TRACE(c.name);
    tamrixcore::PostEffectPtr effect = OnView(ScriptPath(c.name), 720, 1280);
    EXPECT_EQ(effect->Queue(), c.queue);
    EXPECT_EQ(effect->GetParameter("Queue"), value::Int(c.queue));
    std::vector<RecordedEvent> draws = RecordFrame(effect);
    ASSERT_EQ(draws.size(), c.passes);
    // Gives 1 for the chains of eight passes and 0 for the chain of seven, so the same indices fit
    // all three.
    const std::size_t first = c.passes - 7;  // the first blur
    for (std::size_t i = first; i < first + 4; ++i)
      EXPECT_EQ(SizeOf(draws[i]), (gpu::TextureSize{180, 320})) << i;
    // The last two blurs work at an eighth of the view: 720 x 1280 becomes 90 x 160.
    for (std::size_t i = first + 4; i < first + 6; ++i)
      EXPECT_EQ(SizeOf(draws[i]), (gpu::TextureSize{90, 160})) << i;
    // Blurs come in pairs, horizontal then vertical. All of them divide by the quarter size, even
    // the pair drawing into 90 x 160: for "bloom" the step stays 2/180 and does not become 2/90.
    for (std::size_t i = first; i < first + 6; i += 2) {
      ExpectPair(As<maths::vector2>(draws[i].uniforms.at("GAUSSIAN_STEP")), c.step / 180, 0);
      ExpectPair(As<maths::vector2>(draws[i + 1].uniforms.at("GAUSSIAN_STEP")), 0, c.step / 320);
    }
    // The chain: each blur reads the one before; the combine reads Scene and the eighth result.
    for (std::size_t i = first + 1; i < first + 6; ++i)
      EXPECT_EQ(TargetOf(draws[i], "TEXTURE_DIFFUSE"), draws[i - 1].target) << i;
    // The combine's glow input must be the target of the last blur, the pass just before it.
    EXPECT_EQ(TargetOf(draws.back(), "TEXTURE_GLOSSINESS"), draws[c.passes - 2].target);
    // The same effect object goes on after the resize. A quarter of 1080 x 1920 is 270 x 480, and
    // the very next frame must already use it, both for the steps and for the targets.
    Resize(1080, 1920);
    draws = RecordFrame(effect);
    ExpectPair(As<maths::vector2>(draws[first].uniforms.at("GAUSSIAN_STEP")), c.step / 270, 0);
    ExpectPair(As<maths::vector2>(draws[first + 5].uniforms.at("GAUSSIAN_STEP")), 0, c.step / 480);
    EXPECT_EQ(SizeOf(draws[first]), (gpu::TextureSize{270, 480})) << "the targets keep their scale";
    view_->DeletePostEffect(effect);
  }
}

// Checks the fields first, then that changed values reach the pass that uses them: pass 0 takes
// the mode, colour and threshold, the blurs take step and radius, and the last pass takes the
// weights.
TEST_F(Bloom, TEbloomsFieldsHintsAndThreshold) {
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("TEbloom"));
  EXPECT_EQ(effect->RegisteredParameters(),
            (std::vector<std::string>{"bloomMode", "bloomcolor", "luminance", "intensity", "radius"}));
  const value::Value combo = effect->GetParameterHint("bloomMode");
  ASSERT_TRUE(combo.asTable());
  EXPECT_EQ(combo.asTable()->rawget("uiType"), Value(std::string("Combo")));
  EXPECT_EQ(combo.asTable()->rawget("value").asTable()->rawget("OriColor"), value::Num(1));
  EXPECT_EQ(combo.asTable()->rawget("value").asTable()->rawget("SelectColor"), value::Num(2));
  EXPECT_EQ(effect->GetParameterHint("bloomcolor").asTable()->rawget("uiType"),
            Value(std::string("ColorSelector")));
  const value::Value drag = effect->GetParameterHint("luminance");
  EXPECT_EQ(drag.asTable()->rawget("uiType"), Value(std::string("DragFloatMinMax")));
  EXPECT_EQ(drag.asTable()->rawget("min"), value::Num(0));
  EXPECT_EQ(drag.asTable()->rawget("max"), value::Num(1));
  EXPECT_TRUE(effect->GetParameterHint("intensity").isNil());
  // The step is a working field with a default although the published list leaves it out.
  EXPECT_EQ(effect->GetParameter("step"), Value(maths::vector2(1, 1)));

  std::vector<RecordedEvent> draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 8u);
  // This script writes one spelling of the threshold and "bloom", further down, the other; each
  // test also checks that the other spelling is absent from the draw.
  EXPECT_EQ(As<float>(draws[0].uniforms.at("LUMINANCE_THRESHOLD")), 0.6f);
  EXPECT_FALSE(draws[0].uniforms.count("LUMINACE_THRESHOLD"));
  EXPECT_EQ(As<maths::vector3>(draws[0].uniforms.at("BLOOM_COLOR")), maths::vector3(1, 0, 0));
  EXPECT_EQ(As<float>(draws[1].uniforms.at("SIGMA")), 2.0f);
  EXPECT_EQ(As<maths::vector2>(draws[7].uniforms.at("COMBINE_WEIRHT")), maths::vector2(1, 1));
  effect->SetParameter("intensity", Value(maths::vector1{0.0f}));
  // Mode 3 is not among the combo's entries and must still arrive unchanged. The colour is given
  // with four components, of which the material gets the first three.
  effect->SetParameter("bloomMode", Value(maths::vector1{3.0f}));
  effect->SetParameter("bloomcolor", Value(maths::vector4(0.2f, 0.4f, 0.6f, 0.9f)));
  effect->SetParameter("step", Value(maths::vector2(3, 0.5f)));
  effect->SetParameter("radius", Value(maths::vector1{4.0f}));
  draws = RecordFrame(effect);
  // The intensity is the second weight, so 0 turns (1, 1) into (1, 0) and leaves only the scene.
  EXPECT_EQ(As<maths::vector2>(draws[7].uniforms.at("COMBINE_WEIRHT")), maths::vector2(1, 0));
  EXPECT_EQ(As<float>(draws[0].uniforms.at("BLOOM_MODE")), 3.0f);
  EXPECT_EQ(As<maths::vector3>(draws[0].uniforms.at("BLOOM_COLOR")), maths::vector3(0.2f, 0.4f, 0.6f));
  // The view is 64 pixels wide here, which makes the quarter grid 16: a step of (3, 0.5) gives
  // 3/16 across and 0.5/16 down.
  ExpectPair(As<maths::vector2>(draws[1].uniforms.at("GAUSSIAN_STEP")), 3.0f / 16, 0);
  ExpectPair(As<maths::vector2>(draws[2].uniforms.at("GAUSSIAN_STEP")), 0, 0.5f / 16);
  EXPECT_EQ(As<float>(draws[2].uniforms.at("SIGMA")), 4.0f);

  tamrixcore::PostEffectPtr plain = Effect(ScriptPath("bloom"));
  EXPECT_EQ(plain->RegisteredParameters(), (std::vector<std::string>{"step", "luminace", "combineweight"}));
  // "TEbloom" is still attached and draws in the same frame; the filter in RecordFrame leaves just
  // the passes of "bloom".
  draws = RecordFrame(plain);
  EXPECT_EQ(As<float>(draws[0].uniforms.at("LUMINACE_THRESHOLD")), 1.0f);
  EXPECT_FALSE(draws[0].uniforms.count("LUMINANCE_THRESHOLD"));
  EXPECT_EQ(As<maths::vector2>(draws[7].uniforms.at("COMBINE_WEIRHT")), maths::vector2(1, 2));
  camera_->DeletePostEffect(plain);
  camera_->DeletePostEffect(effect);
}

// A bright 8 x 8 patch on dark grey: the grey lies below every threshold.
gpu::Image Patch(std::array<std::uint8_t, 3> bright = {255, 255, 255}) {
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 30, 30, 30);
  for (int y = 28; y < 36; ++y)
    for (int x = 28; x < 36; ++x) std::copy(bright.begin(), bright.end(), image.at(x, y));
  return image;
}

// On a 256 x 256 view: the patch at its centre (128 .. 135), grey 30 elsewhere.
gpu::Image WidePatch(int side = 256) {
  gpu::Image image = glimmora::testing::Solid(side, side, 30, 30, 30);
  for (int y = side / 2; y < side / 2 + 8; ++y)
    for (int x = side / 2; x < side / 2 + 8; ++x) std::fill_n(image.at(x, y), 3, 255);
  return image;
}

TEST_F(Bloom, ABrightPatchGainsAHaloAndADarkFrameStaysAsItIs) {
  constexpr int kView = 256;
  // Draws a frame and reads the whole output target from the device, so the image has the view's
  // size of 256.
  const auto viewFrame = [&] {
    Frame();
    return *SharedDevice().ReadPixels(SharedDevice().GetOutputTarget());
  };
  for (const char* name : {"TEbloom", "bloom", "advancedbloom"}) {
    SCOPED_TRACE(name);
    Show(WidePatch());
    tamrixcore::PostEffectPtr effect = OnView(ScriptPath(name), kView, kView);
    // The default threshold of "bloom" is 1.0, no lower than the white patch itself. At 0.9 the
    // white gets through, while the grey, 30/255 or about 0.12, stays well below.
    if (std::string(name) == "bloom") effect->SetParameter("luminace", Value(maths::vector1{0.9f}));
    const gpu::Image out = viewFrame();
    // 10 to 20 pixels out from the patch, brighter than the grey; far away the grey as it was.
    int lit = 0;
    // Samples six pixels to the right of the patch, at x = 146 to 156 on the row through its
    // middle. Four of them must be more than one level above the grey, which leaves room for
    // blooms of different reach.
    for (int d = 10; d <= 20; d += 2) lit += out.at(kView / 2 + 8 + d, kView / 2 + 4)[0] > 30 + 1;
    EXPECT_GE(lit, 4);
    for (auto [x, y] : {std::pair{8, 8}, std::pair{247, 10}, std::pair{10, 245}, std::pair{240, 240}})
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.at(x, y)[c], 30, 1) << x << "," << y;
    Show(glimmora::testing::Solid(kView, kView, 30, 30, 30));
    const gpu::Image dark = viewFrame();
    for (int y = 0; y < kView; y += 7)
      for (int x = 0; x < kView; x += 7) ASSERT_NEAR(dark.at(x, y)[0], 30, 1) << x << "," << y;
    view_->DeletePostEffect(effect);
  }
  // TEbloom's halo against its intensity 0.
  Show(WidePatch());
  tamrixcore::PostEffectPtr effect = OnView(ScriptPath("TEbloom"), kView, kView);
  // A point 14 pixels beyond the patch, inside the range sampled above, where only the glow can
  // raise the grey.
  const int x = kView / 2 + 8 + 14, y = kView / 2 + 4;
  const gpu::Image glowing = viewFrame();
  effect->SetParameter("intensity", Value(maths::vector1{0.0f}));
  const gpu::Image plain = viewFrame();
  EXPECT_GT(glowing.at(x, y)[0], plain.at(x, y)[0] + 3);
  EXPECT_NEAR(plain.at(x, y)[0], 30, 1);
  // Mode 2 paints the glow red whatever the colour's alpha.
  effect->SetParameter("intensity", Value(maths::vector1{1.0f}));
  effect->SetParameter("bloomMode", Value(maths::vector1{2.0f}));
  const gpu::Image red = viewFrame();
  // The new colour is the default red with its alpha set to 1. A tolerance of 0 demands the
  // identical frame, so the alpha can have no part in the result.
  effect->SetParameter("bloomcolor", Value(maths::vector4(1, 0, 0, 1)));
  EXPECT_TRUE(glimmora::testing::ImagesMatch(viewFrame(), red, 0, "bloom_red_alpha"));
  EXPECT_GT(red.at(x, y)[0], 30 + 3);
  EXPECT_NEAR(red.at(x, y)[1], 30, 1);
  EXPECT_NEAR(red.at(x, y)[2], 30, 1);
}

// This script finds no bright parts itself; the caller's texture is the glow. The one it starts
// with adds nothing, so the plain picture comes back.
TEST_F(Bloom, CustomBloomGlowsFromItsCallersTextureAndNothingFromAnEmptyOne) {
  Show(glimmora::testing::Solid(kSize, kSize, 30, 30, 30));
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("custom_bloom"));
  EXPECT_EQ(effect->RegisteredParameters(), (std::vector<std::string>{"bloomtex", "step", "combineweight"}));
  EXPECT_TRUE(effect->GetParameter("bloomtex").asHandleOf<tamrixcore::TextureEntity>());
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "custom_bloom_empty"));
  effect->SetParameter("bloomtex", Value(PixelTexture(Patch({200, 120, 40}))));
  const gpu::Image glowing = Frame();
  EXPECT_GT(glowing.at(32, 32)[0], 30 + 20);
  // The texture's patch is (200, 120, 40), so the glow must keep its tint, with red above blue.
  EXPECT_GT(glowing.at(32, 32)[0], glowing.at(32, 32)[2]);
  corelib::LogCapture log;
  // A value that is no texture stops the glow but not the drawing. Two frames follow with the
  // wrong value in place, and the single log line shows that the complaint is not repeated.
  effect->SetParameter("bloomtex", Value(std::string("not a texture")));
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "custom_bloom_no_texture"));
  Frame();
  EXPECT_EQ(log.Count("bloomtex"), 1u);
  camera_->DeletePostEffect(effect);
}

// --- the pyramid ---

TEST_F(Bloom, AdvancedBloomsTexelSizesComeFromItsViewSize) {
  tamrixcore::PostEffectPtr effect = OnView(ScriptPath("advancedbloom"), 720, 1280);
  EXPECT_EQ(effect->Queue(), 100);
  EXPECT_EQ(effect->RegisteredParameters(),
            (std::vector<std::string>{"blurradius", "bloomparam", "bloomthreshold"}));
  std::vector<RecordedEvent> draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 11u);
  // Three passes each at a quarter, an eighth and a sixteenth of the view, then two at full size.
  const std::array<gpu::TextureSize, 11> sizes = {{{180, 320},
                                                   {180, 320},
                                                   {180, 320},
                                                   {90, 160},
                                                   {90, 160},
                                                   {90, 160},
                                                   {45, 80},
                                                   {45, 80},
                                                   {45, 80},
                                                   {720, 1280},
                                                   {720, 1280}}};
  // Multiples of a view pixel, following the image a pass reads and not the one it writes. Pass 4
  // draws into 90 x 160 but reads 180 x 320, so its texel is 4/720 = 1/180; the step to 8 comes
  // one pass later.
  const std::array<float, 9> ks = {1, 4, 4, 4, 8, 8, 8, 16, 16};
  for (std::size_t i = 0; i < 11; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(SizeOf(draws[i]), sizes[i]);
    // The two full-size passes at the end are left out, as only the first nine are checked for a
    // texel size.
    if (i < 9) {
      ExpectPair(Texel(draws[i]), ks[i] / 720, ks[i] / 1280);
    }
  }
  EXPECT_EQ(TargetOf(draws[9], "TEXTURE_DIFFUSE"), draws[0].target) << "Rt1 twice";
  EXPECT_EQ(TargetOf(draws[9], "TEXTURE_BLUR1"), draws[0].target);
  EXPECT_FLOAT_EQ(As<float>(draws[10].uniforms.at("BLOOM_PARAM")), 3.0f);
  // Gamma and maxluminance are not published, yet values set by name must reach the last pass. A
  // bloomparam of 0 must arrive as 0 and not fall back to the default 3.
  effect->SetParameter("gamma", Value(maths::vector1{0.5f}));
  effect->SetParameter("maxluminance", Value(maths::vector2(0.9f, 1.1f)));
  effect->SetParameter("bloomthreshold", Value(maths::vector1{2.0f}));
  effect->SetParameter("bloomparam", Value(maths::vector1{0.0f}));
  Resize(1080, 1920);
  draws = RecordFrame(effect);
  ExpectPair(Texel(draws[0]), 1.0f / 1080, 1.0f / 1920);
  for (std::size_t i = 1; i < 4; ++i) ExpectPair(Texel(draws[i]), 1.0f / 270, 1.0f / 480);
  EXPECT_EQ(As<float>(draws[0].uniforms.at("BLOOM_THRESHOLD")), 2.0f);
  EXPECT_EQ(As<float>(draws[10].uniforms.at("BLOOM_PARAM")), 0.0f);
  EXPECT_EQ(As<float>(draws[10].uniforms.at("GAMMA")), 0.5f);
  EXPECT_EQ(As<maths::vector2>(draws[10].uniforms.at("MAXLUMINANCE")), maths::vector2(0.9f, 1.1f));
  view_->DeletePostEffect(effect);
  // A width not divisible by 16: the targets round, the texel sizes stay k / w.
  effect = OnView(ScriptPath("advancedbloom"), 1000, 1000);
  draws = RecordFrame(effect);
  // 1000 / 16 = 62.5, and the target becomes 63 wide. The texel stays 16/1000 = 0.016, where one
  // taken from the target would be 1/63, about 0.01587.
  EXPECT_EQ(SizeOf(draws[6]), (gpu::TextureSize{63, 63}));
  ExpectPair(Texel(draws[7]), 16.0f / 1000, 16.0f / 1000);
}

// Every size derives from a fixed 544 x 960 and never from the view: a quarter is 136 x 240, an
// eighth 68 x 120, a sixteenth 34 x 60. Two view sizes and a resize under each path must leave
// these numbers alone.
TEST_F(Bloom, TheAvatarBloomWorksAtItsOwnSizeInThePushFormUnderBothPaths) {
  for (const std::string* path : {&kHalvineComm, &kHalvineScrs}) {
    SCOPED_TRACE(*path);
    for (auto [width, height] : {std::pair{1080, 1920}, std::pair{720, 1280}}) {
      tamrixcore::PostEffectPtr effect = OnView(*path, width, height);
      EXPECT_EQ(effect->Queue(), 100);
      EXPECT_TRUE(effect->RegisteredParameters().empty());
      std::vector<RecordedEvent> draws = RecordFrame(effect);
      ASSERT_EQ(draws.size(), 11u);
      EXPECT_EQ(SizeOf(draws[0]), (gpu::TextureSize{136, 240}));
      EXPECT_EQ(SizeOf(draws[3]), (gpu::TextureSize{68, 120}));
      EXPECT_EQ(SizeOf(draws[6]), (gpu::TextureSize{34, 60}));
      EXPECT_EQ(SizeOf(draws[9]), (gpu::TextureSize{544, 960}));
      for (std::size_t i = 1; i < 4; ++i) ExpectPair(Texel(draws[i]), 4.0f / 544, 4.0f / 960);
      EXPECT_NEAR(Texel(draws[1]).x, 0.007353f, 1e-6f);
      EXPECT_TRUE(std::holds_alternative<gpu::TextureHandle>(draws[10].uniforms.at("TEXTURE_CURVE")));
      EXPECT_EQ(As<maths::vector4>(draws[10].uniforms.at("BLOOM_PARAM")), maths::vector4(2, 1, 0.2f, 0.3f));
      // The push form: each pass clears its target and draws one drawable, its own material.
      std::vector<RecordedEvent> events;
      // Attachment events are taken out so that a clear and the draw that follows it stand next to
      // each other.
      for (const RecordedEvent& e : recorder_.Events())
        if (e.kind != RecordedEvent::kAttachment) events.push_back(e);
      int passes = 0;
      for (std::size_t i = 0; i + 1 < events.size(); ++i)
        if (events[i].kind == RecordedEvent::kClear && events[i + 1].kind == RecordedEvent::kDraw &&
            events[i].target == events[i + 1].target)
          ++passes;
      // The events cover the whole frame, not only this effect's passes, so other clear-and-draw
      // pairs may add to the count; eleven is the least.
      EXPECT_GE(passes, 11);
      // A resize changes nothing; a threshold written by name reaches pass 1 next frame.
      Resize(width / 2, height / 2);
      // The effect publishes no fields, but one set by name is still taken up.
      effect->SetParameter("bloomthreshold", Value(maths::vector1{0.5f}));
      draws = RecordFrame(effect);
      EXPECT_EQ(SizeOf(draws[0]), (gpu::TextureSize{136, 240}));
      ExpectPair(Texel(draws[1]), 4.0f / 544, 4.0f / 960);
      EXPECT_EQ(As<float>(draws[0].uniforms.at("BLOOM_THRESHOLD")), 0.5f);
      view_->DeletePostEffect(effect);
    }
  }
}

// The first part gives fields values of the wrong kind, the second makes effects while one of
// their files cannot be found. In both cases the effect must say so in the log and frames must
// still come out.
TEST_F(Bloom, AFieldOfTheWrongKindOrAFileMissingLeavesTheBloomsDrawing) {
  {
    tamrixcore::PostEffectPtr te = Effect(ScriptPath("TEbloom"));
    tamrixcore::PostEffectPtr advanced = Effect(ScriptPath("advancedbloom"));
    corelib::LogCapture log;
    te->SetParameter("bloomcolor", Value(std::string("gold")));
    advanced->SetParameter("blurradius", value::Num(2));
    // Both effects are attached, so each turn draws two frames with both at work, four in all. One
    // log line per field shows that a lasting wrong value is reported once, and the blur radius
    // stays at (0.83, 1.481) throughout.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(RecordFrame(te).size(), 8u);
      const std::vector<RecordedEvent> draws = RecordFrame(advanced);
      ASSERT_EQ(draws.size(), 11u);
      EXPECT_EQ(As<maths::vector2>(draws[1].uniforms.at("BLUR_RADIUS")), maths::vector2(0.83f, 1.481f));
    }
    EXPECT_EQ(log.Count("bloomcolor"), 1u);
    EXPECT_EQ(log.Count("blurradius"), 1u);
    camera_->DeletePostEffect(advanced);
    camera_->DeletePostEffect(te);
  }
  struct Case {
    const char* prefix;
    const char* missing;
    const std::string script;
    bool drawsAll;  // a missing image still leaves every material
  };
  const Case cases[] = {
      {"docs:", "halvine3d/dollmaterial/Curvetex.png", kHalvineComm, true},
      {"test:", "material/halvine_blurH.material", kHalvineComm, false},
      {"comm:", "documents/material/combine.material", ScriptPath("TEbloom"), false},
  };
  Show(Patch());
  const gpu::Image scene = picture_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    corelib::LogCapture log;
    tamrixcore::PostEffectPtr effect;
    {
      // The inner braces limit RootWithout to the making of the effect, so the frame below shows
      // what creation made of the missing file.
      RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), c.prefix, folder_.path(),
                          c.missing);
      effect = Effect(c.script);
    }
    // Looks for the bare file name, as the log may give the path in another form, and accepts more
    // than one mention.
    EXPECT_GE(log.Count(std::filesystem::path(c.missing).filename().string()), 1u);
    const gpu::Image out = Frame();
    // Without one of its materials the effect must leave the picture as it was. With only the
    // curve image gone it goes on drawing over the bright patch, so that frame is not compared
    // with the scene.
    if (!c.drawsAll) {
      EXPECT_TRUE(glimmora::testing::ImagesMatch(out, scene, 1, "bloom_missing"));
    }
    camera_->DeletePostEffect(effect);
  }
}

}  // namespace
}  // namespace glimmora::posteffect::testing
