// The floating-point bloom pyramid of "advancedbloom_upSample": its targets (sizes, scales and
// format), the texel sizes from `fbosize`, the pass chain, fields passed as set, a pyramid shape that
// stays as it was built; a halo around a bright patch, values above 1 kept through the up chain,
// the same picture with the half-float fallback; how it draws on with a field of the wrong kind or a
// material missing.
#include <gtest/gtest.h>

#include <algorithm>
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

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::RecordedEvent;
using glimmora::testing::SharedDevice;
using value::Value;

// Reads a recorded uniform as a T. When the variant holds another type, it returns a T built from
// NaN, which fails the comparisons made on it. A wrong kind of uniform then shows up as a failed
// expectation at the caller, where a plain `std::get` would throw.
template <class T>
T As(const gpu::UniformValue& value) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  return T(std::nanf(""));
}

// Fixture for effects whose targets follow the view. The engine draws through `recorder_`, which
// wraps the shared device, so a test can inspect the passes of a frame as well as its pixels.
// Effects made with `OnView` hang on `view_`, a camera separate from the base fixture's `camera_`,
// and take their size from the framework's resolution.
class FloatBloom : public EffectTest {
 protected:
  gpu::IDevice& DrawingDevice() override { return recorder_; }
  // Sets the resolution before the effect is created, so that `CreateResource` already meets the
  // wanted view size. The camera is made on the first call and reused afterwards, so two effects
  // made in one test share it and both draw in the same frame unless one is deleted first.
  tamrixcore::PostEffectPtr OnView(const std::string& script, int width, int height) {
    EXPECT_TRUE(engine_.GetFramework().SetResolution({width, height}));
    if (!view_) view_ = glimmora::testing::OrthoCamera(scene_, "view", 2);
    tamrixcore::PostEffectPtr effect = view_->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(script));
    EXPECT_TRUE(effect->CreateResource()) << script;
    return effect;
  }
  void Resize(int width, int height) { ASSERT_TRUE(engine_.GetFramework().SetResolution({width, height})); }
  // Undoes what outlives a test: the device is shared, so features withheld for the half-float
  // runs are given back here, and the resolution returns to kSize where a view was used. The
  // effects are deleted while looping over a copy of the list, because deleting one changes the
  // camera's own list. The base class tears down last, while the engine is still needed above.
  void TearDown() override {
    SharedDevice().RestrictFeatures({true, true, true});
    if (view_) {
      for (const auto& effect : std::vector(view_->PostEffects())) view_->DeletePostEffect(effect);
      engine_.GetFramework().SetResolution({kSize, kSize});
    }
    EffectTest::TearDown();
  }
  // Draws one frame and returns the draws that used one of this effect's materials, in drawing
  // order. Index i is therefore pass i + 1 of the effect, whatever else the scene or a second
  // effect on the camera draws in that frame.
  std::vector<RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    // Names the tests look up in a draw's `uniforms`. A lookup with `at` throws when the name was
    // not recorded, so a test that reads a further uniform needs it added here.
    recorder_.Watch({"TEXELSIZE", "BLOOM_THRESHOLD", "SOFT_THRESHOLD", "BLOOM_INTENSITY", "_SampleScale",
                     "TEXTURE_DIFFUSE", "TEXTURE_SRC_A"});
    recorder_.Start();
    Frame();
    recorder_.Stop();
    // Materials are compared by GPU id. The ids are gathered after the frame, so they are the ones
    // the effect holds once it has drawn.
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }
  gpu::TextureSize SizeOf(const RecordedEvent& draw) const {
    return SharedDevice().GetTargetSize(draw.target);
  }
  // Follows a texture uniform back to the render target whose colour it is. Comparing the result
  // with another draw's `target` proves that one pass reads what the other wrote. A name that is
  // absent or holds no texture gives an empty handle.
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
  // Draws a frame and reads back the output target. Each call renders anew, so fields set since
  // the last call show in the picture.
  gpu::Image ViewFrame() {
    Frame();
    return *SharedDevice().ReadPixels(SharedDevice().GetOutputTarget());
  }

  // Declared in the fixture and handed to the engine by reference through `DrawingDevice`; direct
  // calls on `SharedDevice()` in the tests reach the device behind it and leave no trace in the
  // recording.
  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
  tamrixcore::CameraPtr view_;
};

// The tolerance is absolute and tiny because the values are: one texel of a 1920 pixel side is
// about 0.00052, so 1e-7 still tells neighbouring sizes apart.
void ExpectPair(maths::vector2 seen, float x, float y) {
  EXPECT_NEAR(seen.x, x, 1e-7f);
  EXPECT_NEAR(seen.y, y, 1e-7f);
}

const std::string kUpSample = ScriptPath("advancedbloom_upSample");

// Checks the default shape, three levels each half the one before. That makes seven passes: three
// down, three up and the composite.
TEST_F(FloatBloom, ThePyramidsTargetsAndTexelSizesFollowItsLevelsAndTheView) {
  tamrixcore::PostEffectPtr effect = OnView(kUpSample, 720, 1280);
  EXPECT_EQ(effect->Queue(), 100);
  // `iterations` and `factor` are not in this list, though they can be set by name as the later
  // part of the test does.
  EXPECT_EQ(effect->RegisteredParameters(),
            (std::vector<std::string>{"intensity", "threshold", "softthreshold"}));
  for (const char* name : {"intensity", "threshold", "softthreshold"})
    EXPECT_TRUE(effect->GetParameterHint(name).isNil()) << name;
  // The scalar fields hold a one-component vector, not a plain number, so the expected value has
  // to be wrapped the same way to compare equal.
  EXPECT_EQ(effect->GetParameter("intensity"), Value(maths::vector1{0.2f}));
  EXPECT_EQ(effect->GetParameter("fbosize"), Value(maths::vector2(720, 1280)));
  std::vector<RecordedEvent> draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 7u);
  struct Pass {
    gpu::TextureSize size;
    float k;  // TEXELSIZE is (k / w, k / h)
  };
  // k is the view's side divided by the side of the pass's input, so TEXELSIZE is one texel of
  // what is read, not of what is written. Pass 4 reads the 90 x 160 level: 8 / 720 = 1 / 90. Pass
  // 5 reads 180 x 320, which gives 4 / 720 = 1 / 180.
  const std::array<Pass, 6> passes = {
      {{{360, 640}, 1}, {{180, 320}, 2}, {{90, 160}, 4}, {{180, 320}, 8}, {{360, 640}, 4}, {{720, 1280}, 2}}};
  // The expected format depends on the device the test runs on: the packed float format where it
  // can be drawn to, half floats otherwise.
  const gpu::PixelFormat floating =
      SharedDevice().Features().float_targets ? gpu::PixelFormat::RG11B10F : gpu::PixelFormat::RGBA16F;
  for (std::size_t i = 0; i < passes.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(SizeOf(draws[i]), passes[i].size);
    ExpectPair(Texel(draws[i]), passes[i].k / 720, passes[i].k / 1280);
    EXPECT_EQ(SharedDevice().GetTargetFormat(draws[i].target), floating);
  }
  // The composite goes without a texel size, and so stands outside the loop above, which covers
  // the first six draws.
  EXPECT_FALSE(draws[6].uniforms.count("TEXELSIZE"));
  // The chain: down from the prefilter, up through RTb, each accumulation adding RTa of its level.
  EXPECT_EQ(TargetOf(draws[1], "TEXTURE_DIFFUSE"), draws[0].target);
  EXPECT_EQ(TargetOf(draws[2], "TEXTURE_DIFFUSE"), draws[1].target);
  EXPECT_EQ(TargetOf(draws[3], "TEXTURE_DIFFUSE"), draws[2].target);
  EXPECT_EQ(TargetOf(draws[4], "TEXTURE_DIFFUSE"), draws[3].target);
  EXPECT_EQ(TargetOf(draws[4], "TEXTURE_SRC_A"), draws[1].target);
  EXPECT_EQ(TargetOf(draws[5], "TEXTURE_DIFFUSE"), draws[4].target);
  EXPECT_EQ(TargetOf(draws[5], "TEXTURE_SRC_A"), draws[0].target);
  EXPECT_EQ(TargetOf(draws[6], "TEXTURE_SRC_A"), draws[5].target);
  // Both targets are 180 x 320, yet they must differ: pass 5 samples the result of pass 4 and that
  // of pass 2 together, so writing pass 4 over pass 2 would lose one of its two inputs.
  EXPECT_NE(draws[3].target, draws[1].target) << "RTb[2] is a target of its own";
  EXPECT_FLOAT_EQ(As<float>(draws[3].uniforms.at("_SampleScale")), 0.596f);
  EXPECT_FLOAT_EQ(As<float>(draws[6].uniforms.at("BLOOM_INTENSITY")), 0.2f);
  EXPECT_FLOAT_EQ(As<float>(draws[0].uniforms.at("BLOOM_THRESHOLD")), 1.0f);
  EXPECT_FLOAT_EQ(As<float>(draws[0].uniforms.at("SOFT_THRESHOLD")), 1.0f);

  // Fields pass as set; the shape stays as built; a resize renews the texel sizes, the targets
  // keep their scale.
  effect->SetParameter("intensity", Value(maths::vector1{0.0f}));
  effect->SetParameter("threshold", Value(maths::vector1{0.3f}));
  // Above 1 on purpose: the value has to reach the shader unclamped, which the exact comparison
  // further down confirms.
  effect->SetParameter("softthreshold", Value(maths::vector1{2.5f}));
  // Five levels would need 2 * 5 + 1 = 11 passes. The pyramid was built when the effect was
  // created, so the frame after these writes still has seven.
  effect->SetParameter("iterations", value::Num(5));
  effect->SetParameter("factor", value::Num(4));
  Resize(1080, 1920);
  draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 7u);
  EXPECT_EQ(SizeOf(draws[0]), (gpu::TextureSize{540, 960}));
  // The third level is an eighth of the view: 1080 / 8 = 135 and 1920 / 8 = 240. With the newly
  // written factor of 4 it would be 64 times smaller than the view.
  EXPECT_EQ(SizeOf(draws[2]), (gpu::TextureSize{135, 240}));
  ExpectPair(Texel(draws[3]), 8.0f / 1080, 8.0f / 1920);
  ExpectPair(Texel(draws[5]), 2.0f / 1080, 2.0f / 1920);
  // Exact equality, since the fields are handed on without arithmetic. The intensity of 0 also
  // shows that zero counts as a value and does not bring back the default.
  EXPECT_EQ(As<float>(draws[6].uniforms.at("BLOOM_INTENSITY")), 0.0f);
  EXPECT_EQ(As<float>(draws[0].uniforms.at("BLOOM_THRESHOLD")), 0.3f);
  EXPECT_EQ(As<float>(draws[0].uniforms.at("SOFT_THRESHOLD")), 2.5f);
  view_->DeletePostEffect(effect);
}

// A shape of n levels gives 2n + 1 passes. The four cases are two shapes that can be built and two
// that cannot: a single level, and a factor of 1, under which the levels would not shrink. Those
// two end in the default of three levels by 2, with its seven passes.
TEST_F(FloatBloom, AShapeStoredBeforeTheFirstFrameBuildsThePyramidAndAnImpossibleOneFallsBack) {
  struct Case {
    double iterations, factor;
    std::size_t passes;
    gpu::TextureSize smallest;
  };
  // Four halvings and two quarterings reach the same smallest level, 720 / 16 = 45 by 1280 / 16 =
  // 80, so the pass count is what tells these two shapes apart.
  for (const Case& c : {Case{4, 2, 9, {45, 80}}, Case{2, 4, 5, {45, 80}}, Case{1, 2, 7, {90, 160}},
                        Case{3, 1, 7, {90, 160}}}) {
    SCOPED_TRACE(::testing::Message() << c.iterations << " by " << c.factor);
    corelib::LogCapture log;
    EXPECT_TRUE(engine_.GetFramework().SetResolution({720, 1280}));
    // The effect is set up by hand because `OnView` would call `CreateResource` at once, and the
    // shape has to be stored before that.
    if (!view_) view_ = glimmora::testing::OrthoCamera(scene_, "view", 2);
    tamrixcore::PostEffectPtr effect = view_->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kUpSample));
    effect->SetParameter("iterations", value::Num(c.iterations));
    effect->SetParameter("factor", value::Num(c.factor));
    ASSERT_TRUE(effect->CreateResource());
    const std::vector<RecordedEvent> draws = RecordFrame(effect);
    ASSERT_EQ(draws.size(), c.passes);
    // The last downward pass writes the smallest level. With n levels it has index n - 1, and
    // c.passes / 2 is n: for 9 passes, 9 / 2 - 1 = 3, the fourth draw.
    EXPECT_EQ(SizeOf(draws[c.passes / 2 - 1]), c.smallest);
    // Seven passes occur in this table just for the refused shapes, so the count doubles as the
    // mark of a fallback, which is logged once.
    EXPECT_EQ(log.Count("cannot be built"), c.passes == 7 ? 1u : 0u);
    view_->DeletePostEffect(effect);
  }
}

// A black view of 256 x 256 with a grey (128) square of 128 x 128 in its middle.
gpu::Image GreySquare() {
  gpu::Image image = glimmora::testing::Solid(256, 256, 0, 0, 0);
  // Three channels are filled per pixel, so alpha keeps the value `Solid` gave it.
  for (int y = 64; y < 192; ++y)
    for (int x = 64; x < 192; ++x) std::fill_n(image.at(x, y), 3, 128);
  return image;
}

// Two checks on pixels: sums above 1 must not be cut off between the passes, and the half-float
// targets must give the same picture as the packed ones.
TEST_F(FloatBloom, ValuesAboveOneSurviveTheUpChainAndTheHalfFloatFallbackDrawsTheSame) {
  Show(GreySquare());
  tamrixcore::PostEffectPtr effect = OnView(kUpSample, 256, 256);
  effect->SetParameter("threshold", Value(maths::vector1{0.1f}));
  effect->SetParameter("intensity", Value(maths::vector1{0.3f}));
  const gpu::Image out = ViewFrame();
  // Inside the square every level holds the prefiltered grey: g = 128/255, the knee is below it,
  // so v = g - 0.1; the up chain sums three levels into RT0, 3v = 1.21 (above 1), and the output is
  // g + 0.3 * 3v. A clipped RT0 would give g + 0.3.
  const float g = 128.0f / 255.0f, v = g - 0.1f;
  // In numbers: v = 0.402 and 3v = 1.206, so the kept result is about 220 of 255 and the clipped
  // one about 204.5.
  const float kept = 255.0f * (g + 0.3f * 3.0f * v), clipped = 255.0f * (g + 0.3f);
  // Guards the test itself. The gap of about 16 steps must stay well above the tolerance of 4 used
  // below; with other weights the two outcomes could fall together and the check would prove
  // nothing.
  ASSERT_GT(kept, clipped + 8);
  for (auto [x, y] : {std::pair{128, 128}, std::pair{120, 136}, std::pair{140, 118}})
    EXPECT_NEAR(out.at(x, y)[1], kept, 4) << x << "," << y;
  // This pixel lies 60 pixels from the square along both axes, while the one in the next check is
  // 8 pixels outside its left edge at x = 64.
  EXPECT_LE(out.at(4, 4)[0], 1) << "black far from the square stays black";
  EXPECT_GT(out.at(56, 128)[0], 3) << "the glow spreads past the square's edge";
  view_->DeletePostEffect(effect);

  // The same picture, at a weight that keeps the packed format's rounding (6 bits of mantissa, 5 in
  // blue) within a step or two of the output, from half floats.
  const auto picture = [&] {
    // Both runs use the same view size and fields, so the target format is the one thing meant to
    // differ.
    tamrixcore::PostEffectPtr bloom = OnView(kUpSample, 256, 256);
    bloom->SetParameter("threshold", Value(maths::vector1{0.1f}));
    bloom->SetParameter("intensity", Value(maths::vector1{0.1f}));
    const std::vector<RecordedEvent> draws = RecordFrame(bloom);
    EXPECT_EQ(draws.size(), 7u);
    // The guard keeps an empty recording from being indexed. RGBA8 then fails the format check
    // below, so the failure is reported and the test does not crash.
    const gpu::PixelFormat format =
        draws.empty() ? gpu::PixelFormat::RGBA8 : SharedDevice().GetTargetFormat(draws[0].target);
    const gpu::Image image = ViewFrame();
    view_->DeletePostEffect(bloom);
    return std::pair{format, image};
  };
  const auto packed = picture();
  // Withholds the first feature, `float_targets`, from here until `TearDown` gives it back. The
  // packed picture therefore has to be taken before this line.
  SharedDevice().RestrictFeatures({false, true, true});
  const auto half = picture();
  // Without this the picture comparison could pass by comparing the packed format with itself.
  EXPECT_EQ(half.first, gpu::PixelFormat::RGBA16F);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(half.second, packed.second, 2, "upsample_bloom_half_float"));
}

// An 8 x 8 white patch on dark grey must glow into its surroundings, and the grey alone must come
// out unchanged.
TEST_F(FloatBloom, ABrightPatchGainsAHaloAndADarkFrameStaysAsItIs) {
  constexpr int kView = 256;
  gpu::Image patch = glimmora::testing::Solid(kView, kView, 30, 30, 30);
  for (int y = 128; y < 136; ++y)
    for (int x = 128; x < 136; ++x) std::fill_n(patch.at(x, y), 3, 255);
  Show(patch);
  tamrixcore::PostEffectPtr effect = OnView(kUpSample, kView, kView);
  effect->SetParameter("threshold", Value(maths::vector1{0.5f}));
  effect->SetParameter("intensity", Value(maths::vector1{1.0f}));
  const gpu::Image out = ViewFrame();
  int lit = 0;
  // Looks at six pixels to the right of the patch, x = 140 to 150 in steps of 2, and counts those
  // more than one step brighter than the grey. Four are enough, so the test fixes the presence of
  // a halo and not its exact width or profile.
  for (int d = 4; d <= 14; d += 2) lit += out.at(136 + d, 132)[0] > 30 + 1;
  EXPECT_GE(lit, 4);
  for (auto [x, y] : {std::pair{8, 8}, std::pair{247, 10}, std::pair{10, 245}, std::pair{240, 240}})
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.at(x, y)[c], 30, 1) << x << "," << y;
  // The same effect stays in place with the same fields; just the scene changes. The glow of the
  // previous frame must not linger in the targets.
  Show(glimmora::testing::Solid(kView, kView, 30, 30, 30));
  const gpu::Image dark = ViewFrame();
  // A grid of every seventh pixel stands for the whole picture. ASSERT stops at the first one that
  // is off, where EXPECT could report over a thousand.
  for (int y = 0; y < kView; y += 7)
    for (int x = 0; x < kView; x += 7) ASSERT_NEAR(dark.at(x, y)[0], 30, 1) << x << "," << y;
}

// Two kinds of trouble: a field holding a value of the wrong type, after which the last usable
// value goes on drawing, and a material that cannot be read, after which the scene passes through.
TEST_F(FloatBloom, AFieldOfTheWrongKindOrAMaterialMissingLeavesItDrawing) {
  {
    tamrixcore::PostEffectPtr effect = Effect(kUpSample);
    // The capture starts after the effect exists, so messages from its creation do not enter the
    // count.
    corelib::LogCapture log;
    effect->SetParameter("intensity", Value(std::string("bright")));
    // Two frames, so that a message repeated per frame would give a count of 2 and fail the check
    // on a single report.
    for (int i = 0; i < 2; ++i) {
      const std::vector<RecordedEvent> draws = RecordFrame(effect);
      ASSERT_EQ(draws.size(), 7u);
      EXPECT_FLOAT_EQ(As<float>(draws[6].uniforms.at("BLOOM_INTENSITY")), 0.2f);
    }
    // The field and the value drawn part ways here: reading it returns the string as written,
    // while the composite still gets 0.2.
    EXPECT_EQ(effect->GetParameter("intensity"), Value(std::string("bright"))) << "kept as written";
    EXPECT_EQ(log.Count("intensity"), 1u);
    camera_->DeletePostEffect(effect);
  }
  Show(glimmora::testing::Solid(kSize, kSize, 30, 30, 30));
  // Here the capture has to be open before the effect is created, since loading its materials is
  // what produces the message.
  corelib::LogCapture log;
  tamrixcore::PostEffectPtr effect;
  {
    // The root that lacks the file is in force during creation alone. The guard is gone at the end
    // of the block, and the frame below is drawn afterwards.
    RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), "comm:", folder_.path(),
                        "documents/advanced_bloom/up_sample_acc.material");
    effect = Effect(kUpSample);
  }
  EXPECT_GE(log.Count("up_sample_acc.material"), 1u);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "upsample_bloom_missing"));
  camera_->DeletePostEffect(effect);
}

// --- the adaptive blooms ---

const std::string kV2 = ScriptPath("advancedbloom_v2");
const std::string kHQ = ScriptPath("advancedbloom_v2_HQ");

// Fixture for the two scripts that choose their level count from the view. Its `RecordFrame` hides
// the base one, which is not virtual, and differs in the uniforms it watches. Tests derived from
// this class get this version; a call through `FloatBloom` would get the other.
class AdaptiveBloom : public FloatBloom {
 protected:
  std::vector<RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    recorder_.Watch({"_Params", "_Threshold", "_MainTex_TexelSize", "_RenderViewportScaleFactor",
                     "_SampleScale", "_Bloom_Color", "_Bloom_Settings", "_Bloom_DirtTileOffset",
                     "_BloomTex_TexelSize", "_MainTex", "_BloomTex", "_Bloom_DirtTex", "_BloomMode"});
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }
  // A scalar field as a float, whichever kind of value holds it. A field that yields no scalar
  // gives NaN, so the comparison fails visibly.
  static float Scalar(const tamrixcore::PostEffectPtr& effect, const char* name) {
    return ScalarOf(effect->GetParameter(name)).value_or(std::nanf(""));
  }
};

// Pins the numbers derived from the default fields on a 1080 x 1920 view, where this script uses
// two levels: copy, prefilter, one pass down, one up and the composite make the five draws.
TEST_F(AdaptiveBloom, TheDefaultsGiveTheThresholdCurveAndTheIntensity) {
  tamrixcore::PostEffectPtr effect = OnView(kV2, 1080, 1920);
  EXPECT_EQ(effect->Queue(), 100);
  EXPECT_EQ(effect->GetParameter("Queue"), value::Int(100));
  EXPECT_EQ(effect->RegisteredParameters(),
            (std::vector<std::string>{"intensity", "threshold", "softKnee", "fastMode", "clamp", "diffusion",
                                      "anamorphicRatio", "color"}));
  EXPECT_EQ(effect->GetParameter("fastMode"), Value::boolean(true));
  EXPECT_EQ(Scalar(effect, "qualityOffset"), 2.0f);
  EXPECT_EQ(Scalar(effect, "k_MaxPyramidSize"), 8.0f);
  EXPECT_EQ(Scalar(effect, "factor"), 4.0f);
  std::vector<RecordedEvent> draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 5u);
  // The curve's parts hang together. x - y is the knee, 0.43650 - 0.21824 = 0.21826; z is twice
  // the knee, 0.43652; w is 0.25 divided by the knee, about 1.1454. The small constant 0.00001
  // added to the knee becomes visible in the case without a knee at the end of the test.
  const maths::vector4 threshold = As<maths::vector4>(draws[1].uniforms.at("_Threshold"));
  EXPECT_NEAR(threshold.x, 0.43650f, 1e-5f);
  EXPECT_NEAR(threshold.y, 0.21824f, 1e-5f);
  EXPECT_NEAR(threshold.z, 0.43652f, 1e-5f);
  EXPECT_NEAR(threshold.w, 1.14541f, 1e-4f);
  // The clamp is converted from gamma to linear with the usual cubic approximation. The result is
  // far too large for a fixed tolerance, hence the comparison by float steps in the next check.
  const float c = 65472.0f, lclamp = c * (c * (c * 0.305306011f + 0.682171111f) + 0.012522878f);
  EXPECT_FLOAT_EQ(As<maths::vector4>(draws[1].uniforms.at("_Params")).x, lclamp);
  const maths::vector3 settings = As<maths::vector3>(draws[4].uniforms.at("_Bloom_Settings"));
  EXPECT_NEAR(settings.y, 0.071773f, 1e-6f);
  EXPECT_EQ(settings.z, 0.0f);
  EXPECT_EQ(As<maths::vector3>(draws[4].uniforms.at("_Bloom_Color")), maths::vector3(1, 1, 1));
  // A square dirt image on a tall view: tiled by the height, centred across.
  const maths::vector4 offset = As<maths::vector4>(draws[4].uniforms.at("_Bloom_DirtTileOffset"));
  // The image's ratio is 1 and the view's 1080 / 1920 = 0.5625, so x is scaled by 0.5625 and the
  // rest is split on both sides: (1 - 0.5625) / 2 = 0.21875.
  EXPECT_NEAR(offset.x, 0.5625f, 1e-6f);
  EXPECT_EQ(offset.y, 1.0f);
  EXPECT_NEAR(offset.z, 0.21875f, 1e-6f);
  EXPECT_EQ(offset.w, 0.0f);
  EXPECT_TRUE(std::holds_alternative<gpu::TextureHandle>(draws[4].uniforms.at("_Bloom_DirtTex")));
  // Every pass but the copy sets the viewport scale.
  EXPECT_FALSE(draws[0].uniforms.count("_RenderViewportScaleFactor"));
  for (std::size_t i = 1; i < draws.size(); ++i)
    EXPECT_EQ(As<float>(draws[i].uniforms.at("_RenderViewportScaleFactor")), 1.0f) << i;
  EXPECT_EQ(As<float>(draws[4].uniforms.at("_BloomMode")), 2.0f);
  // No knee: no division by zero.
  effect->SetParameter("softKnee", Value(maths::vector1{0.0f}));
  draws = RecordFrame(effect);
  const maths::vector4 hard = As<maths::vector4>(draws[1].uniforms.at("_Threshold"));
  EXPECT_NEAR(hard.z, 0.00002f, 1e-9f);
  EXPECT_NEAR(hard.x - hard.y, 0.00001f, 1e-7f);
  EXPECT_TRUE(std::isfinite(hard.w));
}

// The count comes from the logarithm, to the base of the script's factor, of the larger side of
// the half-size view, plus the diffusion, minus 10. Its floor, held between 2 and 8, is the number
// of levels n; the fraction goes into the sample scale.
TEST_F(AdaptiveBloom, TheLevelCountFollowsTheViewItsFactorDiffusionAndRatio) {
  struct Case {
    const char* script;
    int width, height;
    float diffusion, ratio;
    int n;
    float logs;  // 0: not checked
  };
  // Traced for 1080 x 1920 at diffusion 7: HQ has log2(960) + 7 - 10 = 6.9069, so 6 levels. The
  // other script has log4(960) - 3 = 1.9534, whose floor of 1 is raised to 2. Ratio 5 gives the
  // result of ratio 1, and diffusion 12 counts as 10: 9.9069, cut to 8 levels. Ratio -1 gives
  // log2(1080) - 3 = 7.08, so 7.
  const Case cases[] = {
      {"advancedbloom_v2", 1080, 1920, 7, 0, 2, 1.9534f},
      {"advancedbloom_v2_HQ", 1080, 1920, 7, 0, 6, 6.9069f},
      {"advancedbloom_v2_HQ", 544, 960, 7, 0, 5, 0},
      {"advancedbloom_v2", 544, 960, 7, 0, 2, 1.4534f},
      // HQ on 1080 x 1920, ratio 1: th = 1920, log2 = 10.907 - 3; ratio -1: tw = 1080, 960 stays larger.
      {"advancedbloom_v2_HQ", 1080, 1920, 7, 1, 7, 7.9069f},
      {"advancedbloom_v2_HQ", 1080, 1920, 7, 5, 7, 7.9069f},
      {"advancedbloom_v2_HQ", 1080, 1920, 7, -1, 7, 0},
      {"advancedbloom_v2_HQ", 1080, 1920, 12, 0, 8, 9.9069f},
      {"advancedbloom_v2_HQ", 1080, 1920, 1, 0, 2, 0.9069f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.script << " " << c.width << "x" << c.height << " diffusion "
                                      << c.diffusion << " ratio " << c.ratio);
    tamrixcore::PostEffectPtr effect = OnView(ScriptPath(c.script), c.width, c.height);
    // Written after creation and still effective: unlike the fixed pyramid tested above, the level
    // count is worked out again when a frame is drawn.
    effect->SetParameter("diffusion", Value(maths::vector1{c.diffusion}));
    effect->SetParameter("anamorphicRatio", Value(maths::vector1{c.ratio}));
    const std::vector<RecordedEvent> draws = RecordFrame(effect);
    // Copy, prefilter, n - 1 passes down, n - 1 up and the composite add up to 2n + 1.
    EXPECT_EQ(draws.size(), static_cast<std::size_t>(2 * c.n + 1));
    EXPECT_EQ(Scalar(effect, "iterations"), static_cast<float>(c.n));
    if (c.logs != 0.0f) {
      // The fraction is taken before the count is limited. At diffusion 1 the logarithm is 0.9069
      // and two levels are drawn, yet the scale is 0.5 + 0.9069 = 1.4069.
      EXPECT_NEAR(Scalar(effect, "sampleScale"), 0.5f + c.logs - std::floor(c.logs), 1e-4f);
      if (!draws.empty()) {
        EXPECT_NEAR(As<maths::vector3>(draws.back().uniforms.at("_Bloom_Settings")).x,
                    0.5f + c.logs - std::floor(c.logs), 1e-4f);
      }
    }
    view_->DeletePostEffect(effect);
  }
  // -1 widens the width counted: tw = w. On a wide view that raises the count.
  tamrixcore::PostEffectPtr wide = OnView(kHQ, 1920, 540);
  wide->SetParameter("anamorphicRatio", Value(maths::vector1{-1.0f}));
  // The draws are not needed here, but the frame is: it brings `sampleScale` up to date with the
  // ratio just written.
  RecordFrame(wide);
  EXPECT_NEAR(Scalar(wide, "sampleScale"), 0.5f + (std::log2(1920.0f) - 3.0f) - 7.0f, 1e-4f);
  view_->DeletePostEffect(wide);
}

// Six levels on 1080 x 1920. Widths such as 1080 / 64 are not whole, so the texel sizes sent must
// come from the targets as made and not from the exact quotient.
TEST_F(AdaptiveBloom, ThePassesUseTheRealTexelSizesOfTheirInputs) {
  tamrixcore::PostEffectPtr effect = OnView(kHQ, 1080, 1920);
  // This script spells the field `queue`, the other one `Queue`; both spellings are read by name
  // in these tests.
  EXPECT_EQ(effect->GetParameter("queue"), value::Int(100));
  EXPECT_EQ(Scalar(effect, "factor"), 2.0f);
  const std::vector<RecordedEvent> draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 13u);
  const gpu::PixelFormat floating =
      SharedDevice().Features().float_targets ? gpu::PixelFormat::RG11B10F : gpu::PixelFormat::RGBA16F;
  // Copy, prefilter, down 2..6 (1/2 .. 1/64), up into 5..1, Uber.
  EXPECT_EQ(SizeOf(draws[0]), (gpu::TextureSize{1080, 1920}));
  for (int i = 1; i <= 6; ++i) {
    const int side = 1 << i;
    SCOPED_TRACE(i);
    const gpu::TextureSize size = SizeOf(draws[i]);
    // Rounded, not cut: 1080 / 16 = 67.5 becomes 68 and 1080 / 32 = 33.75 becomes 34. The height
    // needs no rounding, as 1920 divides evenly down to 1920 / 64 = 30.
    EXPECT_EQ(size.width, static_cast<int>(std::lround(1080.0 / side)));
    EXPECT_EQ(size.height, 1920 / side);
    EXPECT_EQ(SharedDevice().GetTargetFormat(draws[i].target), floating);
  }
  EXPECT_EQ(SharedDevice().GetTargetFormat(draws[0].target), floating);
  const maths::vector4 view = As<maths::vector4>(draws[1].uniforms.at("_MainTex_TexelSize"));
  // The layout of these uniforms: one over width and height first, then width and height.
  EXPECT_EQ(view, maths::vector4(1.0f / 1080, 1.0f / 1920, 1080, 1920));
  // Down 3 reads level 2 (270 x 480); the first up-sample reads level 6 (17 x 30, 1080/64 rounded).
  EXPECT_EQ(As<maths::vector4>(draws[3].uniforms.at("_MainTex_TexelSize")),
            maths::vector4(1.0f / 270, 1.0f / 480, 270, 480));
  // Taken from the device, so the expectation follows the rounded 17 pixels and not 16.875.
  const gpu::TextureSize deepest = SizeOf(draws[6]);
  EXPECT_EQ(As<maths::vector4>(draws[7].uniforms.at("_MainTex_TexelSize")),
            maths::vector4(1.0f / deepest.width, 1.0f / deepest.height, static_cast<float>(deepest.width),
                           static_cast<float>(deepest.height)));
  EXPECT_EQ(TargetOf(draws[7], "_MainTex"), draws[6].target);
  EXPECT_EQ(TargetOf(draws[7], "_BloomTex"), draws[5].target);
  EXPECT_EQ(SizeOf(draws[7]), SizeOf(draws[5]));
  // The way up mirrors the way down around index 6. Draw 8 has the size of draw 4, and draw 11
  // that of draw 1, half the view. Each one reads the draw just before it.
  for (std::size_t i = 8; i < 12; ++i) {
    EXPECT_EQ(TargetOf(draws[i], "_MainTex"), draws[i - 1].target) << i;
    EXPECT_EQ(SizeOf(draws[i]), SizeOf(draws[12 - i])) << i;
  }
  // The composite samples the full-size copy of the scene, made by the first draw, together with
  // the finished half-size bloom.
  EXPECT_EQ(TargetOf(draws[12], "_MainTex"), draws[0].target);
  EXPECT_EQ(TargetOf(draws[12], "_BloomTex"), draws[11].target);
  EXPECT_EQ(As<maths::vector4>(draws[12].uniforms.at("_BloomTex_TexelSize")),
            maths::vector4(1.0f / 540, 1.0f / 960, 540, 960));
  EXPECT_FLOAT_EQ(As<float>(draws[9].uniforms.at("_SampleScale")), Scalar(effect, "sampleScale"));
}

// A view with a side of 16 skips the calculation of the level count. What was worked out last
// stays in force, or the starting values if nothing has been yet.
TEST_F(AdaptiveBloom, ASmallViewKeepsTheLastCountAndTheDeepLevelsStayAPixel) {
  // The first frame on 16 x 16: 8 levels, sample scale 0; every target at least 1 x 1.
  tamrixcore::PostEffectPtr effect = OnView(kV2, 16, 16);
  std::vector<RecordedEvent> draws = RecordFrame(effect);
  // 2 * 8 + 1 draws. Even by halving, 16 pixels are down to one after four levels, so the deeper
  // targets would have no size at all without a lower limit of one pixel.
  ASSERT_EQ(draws.size(), 17u);
  EXPECT_EQ(Scalar(effect, "sampleScale"), 0.0f);
  for (const RecordedEvent& draw : draws) {
    EXPECT_GE(SizeOf(draw).width, 1);
    EXPECT_GE(SizeOf(draw).height, 1);
  }
  // Larger, then a side of 16 again: the larger view's count stays.
  Resize(1080, 1920);
  EXPECT_EQ(RecordFrame(effect).size(), 5u);
  const float scale = Scalar(effect, "sampleScale");
  // One short side is enough to keep the old count, although the other side is still 1080.
  Resize(1080, 16);
  EXPECT_EQ(RecordFrame(effect).size(), 5u);
  EXPECT_EQ(Scalar(effect, "sampleScale"), scale);
}

// The materials of the passes come in two sets, and `qualityOffset` picks between them in each
// frame. `fastMode`, when written later, changes nothing. Material ids are compared, since the
// number of passes is the same in both sets.
TEST_F(AdaptiveBloom, TheQualitySetIsChosenByItsOffsetNotByALaterFastMode) {
  tamrixcore::PostEffectPtr effect = OnView(kV2, 1080, 1920);
  std::vector<RecordedEvent> fast = RecordFrame(effect);
  effect->SetParameter("fastMode", Value::boolean(false));
  std::vector<RecordedEvent> still = RecordFrame(effect);
  ASSERT_EQ(still.size(), fast.size());
  for (std::size_t i = 0; i < fast.size(); ++i) EXPECT_EQ(still[i].material.id, fast[i].material.id) << i;
  effect->SetParameter("qualityOffset", value::Num(1));
  std::vector<RecordedEvent> fine = RecordFrame(effect);
  ASSERT_EQ(fine.size(), fast.size());
  // Leaves out the first and last draws, the copy and the composite, whose materials both sets
  // share; the two checks after this loop cover them.
  for (std::size_t i = 1; i + 1 < fine.size(); ++i) EXPECT_NE(fine[i].material.id, fast[i].material.id) << i;
  EXPECT_EQ(fine[0].material.id, fast[0].material.id) << "one copy";
  EXPECT_EQ(fine.back().material.id, fast.back().material.id) << "one composite";
  EXPECT_EQ(As<float>(fine.back().uniforms.at("_BloomMode")), 1.0f);
  EXPECT_EQ(As<float>(fast.back().uniforms.at("_BloomMode")), 2.0f);
}

// Guards against a factor shared between the scripts. Both effects live on one camera at the same
// time, and the one made first is drawn again after the second has worked with its own factor of
// 4.
TEST_F(AdaptiveBloom, EachInstanceKeepsItsOwnFactor) {
  tamrixcore::PostEffectPtr hq = OnView(kHQ, 1080, 1920);
  tamrixcore::PostEffectPtr base = OnView(kV2, 1080, 1920);
  EXPECT_EQ(RecordFrame(base).size(), 5u);
  EXPECT_EQ(Scalar(base, "iterations"), 2.0f);
  EXPECT_EQ(Scalar(hq, "factor"), 2.0f);
  EXPECT_EQ(Scalar(base, "factor"), 4.0f);
  EXPECT_EQ(RecordFrame(hq).size(), 13u);
}

// Runs both scripts with both material sets on a white 8 x 8 patch, then compares one of the
// pictures with its half-float version.
TEST_F(AdaptiveBloom, ABrightPatchGainsAHaloInBothSetsAndTheHalfFloatFallbackDrawsTheSame) {
  constexpr int kView = 256;
  gpu::Image patch = glimmora::testing::Solid(kView, kView, 30, 30, 30);
  for (int y = 124; y < 132; ++y)
    for (int x = 124; x < 132; ++x) std::fill_n(patch.at(x, y), 3, 255);
  Show(patch);
  std::vector<gpu::Image> pictures;
  for (const char* name : {"advancedbloom_v2", "advancedbloom_v2_HQ"}) {
    for (int quality : {2, 1}) {
      SCOPED_TRACE(::testing::Message() << name << " set " << quality);
      tamrixcore::PostEffectPtr effect = OnView(ScriptPath(name), kView, kView);
      effect->SetParameter("intensity", Value(maths::vector1{30.0f}));
      effect->SetParameter("qualityOffset", value::Num(quality));
      const gpu::Image out = ViewFrame();
      // The picture at the default weight is stored ahead of `out`, so each script adds three
      // entries in the order default weight, set 2, set 1. The comparison at the end relies on
      // this order: index 3 is the first entry of the second script.
      if (quality == 2) {
        effect->SetParameter("intensity", Value(maths::vector1{1.0f}));  // the default weight
        pictures.push_back(ViewFrame());
      }
      int lit = 0;
      // Pixels 136 to 146 in the row through the middle of the patch, whose right edge is at 131.
      for (int d = 4; d <= 14; d += 2) lit += out.at(132 + d, 128)[0] > 30 + 1;
      EXPECT_GE(lit, 3);
      for (auto [x, y] : {std::pair{8, 8}, std::pair{247, 10}, std::pair{10, 245}})
        EXPECT_NEAR(out.at(x, y)[0], 30, 1) << x << "," << y;
      pictures.push_back(out);
      view_->DeletePostEffect(effect);
    }
  }
  // Has to come before the last effect is made, since targets built earlier would keep the packed
  // format. That effect keeps its default fields, which is why it is compared with a picture taken
  // at the default weight.
  SharedDevice().RestrictFeatures({false, true, true});
  // The copy of the scene passes through the packed format too (5 bits of mantissa in blue): the
  // pictures agree at the default weight.
  tamrixcore::PostEffectPtr effect = OnView(kHQ, kView, kView);
  // pictures: v2 set 2 at the default weight, v2 set 2, v2 set 1, HQ set 2 at the default weight, ...
  EXPECT_TRUE(glimmora::testing::ImagesMatch(ViewFrame(), pictures[3], 2, "adaptive_bloom_half_float"));
}

// The same two troubles as for the pyramid above, with a vector and a scalar field, and with
// either a texture or a material missing.
TEST_F(AdaptiveBloom, AFieldOfTheWrongKindOrAFileMissingLeavesItDrawing) {
  {
    tamrixcore::PostEffectPtr effect = OnView(kV2, 256, 256);
    corelib::LogCapture log;
    // A plain number where a colour belongs. The composite goes on with white, while the field
    // still reads back as 2.
    effect->SetParameter("color", value::Num(2));
    effect->SetParameter("intensity", Value(std::string("much")));
    for (int i = 0; i < 2; ++i) {
      const std::vector<RecordedEvent> draws = RecordFrame(effect);
      ASSERT_FALSE(draws.empty());
      EXPECT_EQ(As<maths::vector3>(draws.back().uniforms.at("_Bloom_Color")), maths::vector3(1, 1, 1));
    }
    EXPECT_EQ(effect->GetParameter("color"), value::Num(2));
    EXPECT_EQ(log.Count("color"), 1u);
    EXPECT_EQ(log.Count("intensity"), 1u);
    view_->DeletePostEffect(effect);
  }
  Show(glimmora::testing::Solid(kSize, kSize, 30, 30, 30));
  for (const char* missing :
       {"documents/texture/material/black.png", "documents/material/unity_bloom/UpsampleBox.material"}) {
    SCOPED_TRACE(missing);
    corelib::LogCapture log;
    tamrixcore::PostEffectPtr effect;
    {
      RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), "comm:", folder_.path(), missing);
      effect = Effect(kV2);
    }
    // The message is searched for by the bare file name, so the test does not depend on how the
    // path in front of it is written.
    EXPECT_GE(log.Count(std::filesystem::path(missing).filename().string()), 1u);
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "adaptive_bloom_missing"));
    camera_->DeletePostEffect(effect);
  }
}

// --- the graded bloom ---

const std::string kZelk = ScriptPath("advancedbloom_upSample_zelk");

// Fixture for the bloom that also grades through a look-up strip and draws a vignette.
// `RecordFrame` again hides the base version in favour of its own list of uniforms.
class GradedBloom : public FloatBloom {
 protected:
  std::vector<RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    recorder_.Watch({"_SourceTex", "Params", "_SourceTexLowMip", "SourceTex_TexelSize", "_Bloom_Texture",
                     "_InternalLut", "Bloom_Params", "Bloom_RGBM", "Lut_Params", "Vignette_Params1",
                     "Vignette_Params2", "SourceSize", "EnableLinear2Gamma"});
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }
  // Counts how often the look-up slot was written in the recorded frame. Draws alone could not
  // tell: they show a texture that is still bound just as they show one bound anew.
  std::size_t LookUpWrites() const {
    return static_cast<std::size_t>(
        std::count_if(recorder_.Writes().begin(), recorder_.Writes().end(),
                      [](const auto& write) { return write.second == "_InternalLut"; }));
  }
};

void ExpectQuad(maths::vector4 seen, maths::vector4 expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6f) << i;
}

// Thirteen passes: a working image at full size, a prefilter at half, three pairs of blurs at a
// quarter, an eighth and a sixteenth, three passes up, the composite and the final output.
TEST_F(GradedBloom, ItsFieldsTargetsAndStepsStandAsBuilt) {
  tamrixcore::PostEffectPtr effect = OnView(kZelk, 720, 1280);
  EXPECT_EQ(effect->Queue(), 310);
  EXPECT_EQ(effect->RegisteredParameters(),
            (std::vector<std::string>{"bloomSoftKnee", "bloomClamp", "bloomThreshold", "bloomUserIntensity",
                                      "LutTexEntity", "bloomIntensity", "bloomColor", "bloomFastMode",
                                      "lutParas", "vignetteColor", "vignetteIntensity", "vignetteCenter",
                                      "vignetteEnable", "vignetteRoundness", "enablelinear2gamma"}));
  for (const std::string& name : effect->RegisteredParameters())
    EXPECT_TRUE(effect->GetParameterHint(name).isNil()) << name;
  const tamrixcore::TexturePtr lut =
      effect->GetParameter("LutTexEntity").asHandleOf<tamrixcore::TextureEntity>();
  ASSERT_TRUE(lut);
  // The strip's measures return in the look-up parameters checked below: 1 / 256 is about 0.00391,
  // 1 / 16 = 0.0625, and 15 is the height less one.
  EXPECT_EQ(lut->GetSize(), maths::vector2(256, 16));
  // Nothing is recorded as bound until a frame has been drawn; the look-up test below sees it
  // filled in by the first one.
  EXPECT_TRUE(effect->GetParameter("LastLutTexEntity").isNil());
  EXPECT_EQ(effect->GetParameter("iterations"), value::Num(4));
  EXPECT_EQ(effect->GetParameter("factor"), value::Num(2));
  // The blur steps are stored constants. The entry under key 3 is the pair pass 8 sends for its 45
  // x 80 input.
  ASSERT_TRUE(effect->GetParameter("blurParas").asTable());
  EXPECT_EQ(effect->GetParameter("blurParas").asTable()->rawget(3),
            Value(maths::vector2(0.02632f, 0.01266f)));

  std::vector<RecordedEvent> draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 13u);
  const std::array<gpu::TextureSize, 13> sizes = {{{720, 1280},
                                                   {360, 640},
                                                   {180, 320},
                                                   {180, 320},
                                                   {90, 160},
                                                   {90, 160},
                                                   {45, 80},
                                                   {45, 80},
                                                   {90, 160},
                                                   {180, 320},
                                                   {360, 640},
                                                   {720, 1280},
                                                   {720, 1280}}};
  const gpu::PixelFormat floating =
      SharedDevice().Features().float_targets ? gpu::PixelFormat::RG11B10F : gpu::PixelFormat::RGBA16F;
  // Stops before the last draw, which goes to the output and not to a floating-point target of the
  // effect.
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(SizeOf(draws[i]), sizes[i]) << i + 1;
    EXPECT_EQ(SharedDevice().GetTargetFormat(draws[i].target), floating) << i + 1;
  }
  struct Step {
    std::size_t pass;
    maths::vector4 texel;
  };
  // The first two numbers are the stored step, the last two the size of the pass's input. Both
  // passes of a pair have the same step, but the first reads the level above: pass 3 reads 360 x
  // 640 and pass 4 reads 180 x 320.
  for (const Step& step : {Step{3, {0.00326f, 0.00156f, 360, 640}}, Step{4, {0.00654f, 0.00313f, 180, 320}},
                           Step{5, {0.00654f, 0.00313f, 180, 320}}, Step{6, {0.01316f, 0.00629f, 90, 160}},
                           Step{7, {0.01316f, 0.00629f, 90, 160}}, Step{8, {0.02632f, 0.01266f, 45, 80}}}) {
    SCOPED_TRACE(step.pass);
    ExpectQuad(As<maths::vector4>(draws[step.pass - 1].uniforms.at("SourceTex_TexelSize")), step.texel);
  }
  // The up chain: the two smallest blurred levels, the blurred quarter, then the unblurred half.
  EXPECT_EQ(TargetOf(draws[8], "_SourceTex"), draws[5].target);
  EXPECT_EQ(TargetOf(draws[8], "_SourceTexLowMip"), draws[7].target);
  EXPECT_EQ(TargetOf(draws[9], "_SourceTex"), draws[3].target);
  EXPECT_EQ(TargetOf(draws[9], "_SourceTexLowMip"), draws[8].target);
  EXPECT_EQ(TargetOf(draws[10], "_SourceTex"), draws[1].target);
  EXPECT_EQ(TargetOf(draws[10], "_SourceTexLowMip"), draws[9].target);
  EXPECT_EQ(TargetOf(draws[11], "_SourceTex"), draws[0].target) << "the working image, not Scene";
  EXPECT_EQ(TargetOf(draws[11], "_Bloom_Texture"), draws[10].target);
  EXPECT_EQ(TargetOf(draws[12], "_SourceTex"), draws[11].target);
  ExpectQuad(As<maths::vector4>(draws[1].uniforms.at("Params")), {0.5675f, 65472.0f, 0.69207f, 0.34604f});
  // Intensity first, then the three channels of the colour, as the changed colour further down
  // confirms.
  ExpectQuad(As<maths::vector4>(draws[11].uniforms.at("Bloom_Params")), {1.0f, 1.09732f, 0.97371f, 0.97371f});
  EXPECT_EQ(As<float>(draws[11].uniforms.at("Bloom_RGBM")), 0.0f);
  ExpectQuad(As<maths::vector4>(draws[11].uniforms.at("Lut_Params")), {0.00391f, 0.0625f, 15.0f, 1.07177f});
  ExpectQuad(As<maths::vector4>(draws[11].uniforms.at("Vignette_Params1")), {0, 0, 0, 0});
  // The vignette's values go whether it is on or off.
  ExpectQuad(As<maths::vector4>(draws[11].uniforms.at("Vignette_Params2")), {0.5f, 0.5f, 0.0f, 1.0f});
  ExpectQuad(As<maths::vector4>(draws[12].uniforms.at("SourceSize")), {720, 1280, 0, 0});
  EXPECT_EQ(As<float>(draws[12].uniforms.at("EnableLinear2Gamma")), 1.0f);

  // Fields pass as set (a colour above 1 unclamped); a resize renews the sizes sent, not the steps.
  effect->SetParameter("bloomColor", Value(maths::vector3(2.5f, 1.0f, 0.5f)));
  // Reaches the shader as `Bloom_RGBM`: 0 while the field is false, 1 from here on.
  effect->SetParameter("bloomFastMode", Value::boolean(true));
  effect->SetParameter("vignetteEnable", Value::boolean(true));
  effect->SetParameter("vignetteIntensity", Value(maths::vector1{0.4f}));
  effect->SetParameter("enablelinear2gamma", Value::boolean(false));
  effect->SetParameter("bloomThreshold", Value(maths::vector1{2.0f}));
  Resize(1080, 1920);
  draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 13u);
  ExpectQuad(As<maths::vector4>(draws[2].uniforms.at("SourceTex_TexelSize")), {0.00326f, 0.00156f, 540, 960});
  // The size sent is the exact quotient, 1080 / 16 = 67.5, and not a whole number of pixels; the
  // step in front of it is the same as at 720 x 1280.
  ExpectQuad(As<maths::vector4>(draws[7].uniforms.at("SourceTex_TexelSize")),
             {0.02632f, 0.01266f, 67.5f, 120});
  EXPECT_EQ(SizeOf(draws[1]), (gpu::TextureSize{540, 960})) << "the targets keep their scale";
  EXPECT_EQ(As<maths::vector4>(draws[11].uniforms.at("Bloom_Params")),
            maths::vector4(1.0f, 2.5f, 1.0f, 0.5f));
  EXPECT_EQ(As<float>(draws[11].uniforms.at("Bloom_RGBM")), 1.0f);
  // The vignette's colour fills x to z and its intensity w; in the second vector z is the switch.
  ExpectQuad(As<maths::vector4>(draws[11].uniforms.at("Vignette_Params1")), {0, 0, 0, 0.4f});
  EXPECT_EQ(As<maths::vector4>(draws[11].uniforms.at("Vignette_Params2")).z, 1.0f);
  EXPECT_EQ(As<float>(draws[12].uniforms.at("EnableLinear2Gamma")), 0.0f);
  EXPECT_EQ(As<maths::vector4>(draws[1].uniforms.at("Params")).z, 2.0f);
  ExpectQuad(As<maths::vector4>(draws[12].uniforms.at("SourceSize")), {1080, 1920, 0, 0});
}

// The strip is bound when the field differs from `LastLutTexEntity`, which then takes over the new
// value. The test counts the writes of each frame for a first, an unchanged, a new, an absent and
// an unreadable image.
TEST_F(GradedBloom, TheLookUpTextureIsBoundOnlyWhenItChanges) {
  tamrixcore::PostEffectPtr effect = OnView(kZelk, 256, 256);
  // Kept from before the first frame, so that the same entity can be written back later and
  // compared.
  const Value loaded = effect->GetParameter("LutTexEntity");
  std::vector<RecordedEvent> draws = RecordFrame(effect);
  EXPECT_EQ(LookUpWrites(), 1u) << "the first frame binds the loaded strip";
  EXPECT_EQ(effect->GetParameter("LastLutTexEntity"), loaded);
  const gpu::UniformValue first = draws[11].uniforms.at("_InternalLut");
  effect->SetParameter("LutTexEntity", loaded);
  RecordFrame(effect);
  EXPECT_EQ(LookUpWrites(), 0u) << "the same one again binds nothing";
  // The same size as the loaded strip, so it is the identity of the texture that triggers the new
  // binding.
  const tamrixcore::TexturePtr other = PixelTexture(glimmora::testing::Solid(256, 16, 200, 10, 10));
  effect->SetParameter("LutTexEntity", Value(other));
  draws = RecordFrame(effect);
  EXPECT_EQ(LookUpWrites(), 1u);
  EXPECT_NE(draws[11].uniforms.at("_InternalLut"), first);
  EXPECT_EQ(effect->GetParameter("LutTexEntity"), Value(other));
  EXPECT_EQ(effect->GetParameter("LastLutTexEntity"), Value(other));
  const gpu::UniformValue second = draws[11].uniforms.at("_InternalLut");
  effect->SetParameter("LutTexEntity", Value());
  draws = RecordFrame(effect);
  EXPECT_EQ(LookUpWrites(), 0u) << "absent binds nothing";
  EXPECT_EQ(draws[11].uniforms.at("_InternalLut"), second) << "and the last stays";
  // An image that cannot be read: logged with its path, the last stays bound.
  corelib::LogCapture log;
  effect->SetParameter("LutTexEntity",
                       Value(std::string("comm:documents/texture/posteffect/no_such_lut.png")));
  draws = RecordFrame(effect);
  EXPECT_GE(log.Count("no_such_lut.png"), 1u);
  EXPECT_EQ(LookUpWrites(), 0u);
  EXPECT_EQ(draws[11].uniforms.at("_InternalLut"), second);
  // A failed image costs no pass: the frame is drawn in full with the strip bound before.
  EXPECT_EQ(draws.size(), 13u);
}

// Takes the parts of the picture one at a time: first the bloom against a frame without it, then
// the vignette, then the output without gamma, and last the half-float targets.
TEST_F(GradedBloom, ABrightPatchGainsAHaloAndTheVignetteDarkensTheCorners) {
  constexpr int kView = 256;
  gpu::Image patch = glimmora::testing::Solid(kView, kView, 30, 30, 30);
  for (int y = 124; y < 132; ++y)
    for (int x = 124; x < 132; ++x) std::fill_n(patch.at(x, y), 3, 255);
  Show(patch);
  tamrixcore::PostEffectPtr effect = OnView(kZelk, kView, kView);
  effect->SetParameter("bloomIntensity", Value(maths::vector1{8.0f}));
  effect->SetParameter("lutParas", Value(maths::vector4(1.0f / 256, 1.0f / 16, 15, 0)));  // grade off
  const gpu::Image out = ViewFrame();
  // The baseline comes from the same effect with the bloom weighted to nothing, so a difference
  // between the two pictures is the glow and not the way through linear light.
  effect->SetParameter("bloomIntensity", Value(maths::vector1{0.0f}));
  const gpu::Image plain = ViewFrame();
  // Without a bloom and a grade the way there and back keeps the scene: sqrt(c^2) = c.
  for (auto [x, y] : {std::pair{8, 8}, std::pair{128, 128}, std::pair{60, 200}})
    EXPECT_NEAR(plain.at(x, y)[0], patch.at(x, y)[0], 2) << x << "," << y;
  int lit = 0;
  // Compared with the baseline pixel by pixel, not with a fixed grey as in the earlier halo tests.
  for (int d = 4; d <= 14; d += 2) lit += out.at(132 + d, 128)[0] > plain.at(132 + d, 128)[0] + 1;
  EXPECT_GE(lit, 4);
  EXPECT_NEAR(out.at(8, 8)[0], 30, 1) << "far from the patch the grey stays";

  // The vignette, black at intensity 1: in linear light the corner keeps 1 - (0.5^2 + 0.5^2) = 0.5 of
  // the grey (30/255)^2, so sqrt(0.5) of it once back in gamma; the centre all of it.
  Show(glimmora::testing::Solid(kView, kView, 30, 30, 30));
  // Bloom intensity 0 and the grade switched off carry over from above, so the vignette alone
  // changes this picture. The corners should come out at 30 * 0.707, about 21.
  effect->SetParameter("vignetteEnable", Value::boolean(true));
  effect->SetParameter("vignetteIntensity", Value(maths::vector1{1.0f}));
  effect->SetParameter("vignetteColor", Value(maths::vector3(0, 0, 0)));
  const gpu::Image vignetted = ViewFrame();
  EXPECT_NEAR(vignetted.at(128, 128)[0], 30, 1);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{255, 0}, std::pair{0, 255}, std::pair{255, 255}})
    EXPECT_NEAR(vignetted.at(x, y)[0], 30.0 * std::sqrt(0.5), 2) << x << "," << y;
  // Linear to gamma off: the linear image is written, (30/255)^2.
  effect->SetParameter("vignetteEnable", Value::boolean(false));
  effect->SetParameter("enablelinear2gamma", Value::boolean(false));
  const gpu::Image linear = ViewFrame();
  // About 3.5 of 255, far enough from 30 that a conversion still in place would fail the check.
  EXPECT_NEAR(linear.at(128, 128)[0], 255.0 * (30.0 / 255) * (30.0 / 255), 1.5);
  view_->DeletePostEffect(effect);

  // With its defaults over the patch, half floats draw what the packed format draws.
  Show(patch);
  // A new effect per picture brings back the default fields and makes the targets again under the
  // features in force at that moment. The effect used above is deleted first so that it does not
  // draw into these pictures.
  const auto picture = [&] {
    tamrixcore::PostEffectPtr bloom = OnView(kZelk, kView, kView);
    const gpu::Image image = ViewFrame();
    view_->DeletePostEffect(bloom);
    return image;
  };
  const gpu::Image packed = picture();
  SharedDevice().RestrictFeatures({false, true, true});
  EXPECT_TRUE(glimmora::testing::ImagesMatch(picture(), packed, 2, "graded_bloom_half_float"));
}

// The wrong values here are a number for a colour and a string for a switch. Neither is converted:
// the text "yes" does not turn the vignette on, and the default colour goes on drawing.
TEST_F(GradedBloom, AFieldOfTheWrongKindOrAMaterialMissingLeavesItDrawing) {
  {
    tamrixcore::PostEffectPtr effect = OnView(kZelk, 256, 256);
    corelib::LogCapture log;
    effect->SetParameter("bloomColor", value::Num(3));
    effect->SetParameter("vignetteEnable", Value(std::string("yes")));
    // Both frames must show the default values, and two frames must still leave one message per
    // field.
    for (int i = 0; i < 2; ++i) {
      const std::vector<RecordedEvent> draws = RecordFrame(effect);
      ASSERT_EQ(draws.size(), 13u);
      ExpectQuad(As<maths::vector4>(draws[11].uniforms.at("Bloom_Params")),
                 {1.0f, 1.09732f, 0.97371f, 0.97371f});
      EXPECT_EQ(As<maths::vector4>(draws[11].uniforms.at("Vignette_Params2")).z, 0.0f);
    }
    EXPECT_EQ(effect->GetParameter("bloomColor"), value::Num(3));
    EXPECT_EQ(log.Count("bloomColor"), 1u);
    EXPECT_EQ(log.Count("vignetteEnable"), 1u);
    view_->DeletePostEffect(effect);
  }
  Show(glimmora::testing::Solid(kSize, kSize, 30, 30, 30));
  // One of the files is a material, the other the look-up image the effect loads by itself. Losing
  // either one leaves the scene as it was, within two steps, and logs the file's name.
  for (const char* missing :
       {"documents/zelk_matetial/zelkPostEffect3-3.material", "documents/texture/posteffect/cel_lut.png"}) {
    SCOPED_TRACE(missing);
    corelib::LogCapture log;
    tamrixcore::PostEffectPtr effect;
    {
      RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), "comm:", folder_.path(), missing);
      effect = Effect(kZelk);
    }
    EXPECT_GE(log.Count(std::filesystem::path(missing).filename().string()), 1u);
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 2, "graded_bloom_missing"));
    camera_->DeletePostEffect(effect);
  }
}

}  // namespace
}  // namespace glimmora::posteffect::testing
