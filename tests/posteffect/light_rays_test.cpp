// The light-ray effects: "shine" left to its caller's frames and values, and "shinelight" with its
// alpha variant: queue, published fields, the nine passes and the values they send, what the
// fields become, the rays a white patch throws (predicted from the documented gather) and how it
// draws on with a field of the wrong kind or a material that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <variant>

#include "effect_fixture.h"
#include "missing_file.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "posteffect/effect_catalogue.h"
#include "render/nodes/post_effect.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "testing/recording_device.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::RecordedEvent;
using glimmora::testing::SharedDevice;
using value::Value;

const std::string kShine = ScriptPath("shine");
const std::string kShineLight = ScriptPath("shinelight");
const std::string kShineLightAlpha = ScriptPath("shinelight_alpha");

// The uniforms of shinelight's passes, watched at every draw.
const std::vector<std::string> kWatched = {
    "POST_EFFECT_ALPHA", "RGB_TEXTURE",         "THRESHOLD", "SHINE_TEXTURE", "BLUR_RADIUS", "UNIFORM_OFFSET",
    "BRIGHT_TEXTURE",    "UNIFORM_LIGHT_COLOR", "CENTER",    "SAMPLES",       "STEP",        "RATIO",
    "_BlendMode",        "_BlendOpacity",       "_MainTex",  "_BlendTex"};

// An absent uniform, or one of another kind, comes back as a T built from NaN. NaN equals nothing,
// itself included, and lies within no tolerance, so the caller's expectation fails with a readable
// message and no exception is thrown.
template <class T>
T As(const std::optional<gpu::UniformValue>& value) {
  if (value)
    if (const T* v = std::get_if<T>(&*value)) return *v;
  return T(std::nanf(""));
}

// Frames go through a recorder wrapped around the shared device, so they are still rendered and
// can be compared as pictures while each draw's material, target and watched uniforms are noted.
class LightRays : public EffectTest {
 protected:
  gpu::IDevice& DrawingDevice() override { return recorder_; }
  // Reads the value the device holds now for a material. What a particular draw used is found in
  // the `uniforms` of its recorded event instead, which matters when one material is drawn several
  // times a frame.
  std::optional<gpu::UniformValue> Uniform(const tamrixcore::PostEffectPtr& effect, std::size_t material,
                                           std::string_view name) {
    return SharedDevice().GetParameter(GpuMaterial(effect, material), name);
  }
  // The draws of one frame with the effect's own materials.
  std::vector<RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    // The watch list is set before recording starts, and the frame is drawn between `Start` and
    // `Stop`, so the events cover exactly one frame.
    recorder_.Watch(kWatched);
    recorder_.Start();
    Frame();
    recorder_.Stop();
    // Draws with other materials, such as those of the scene or of other effects, are dropped by
    // material id. `erase_if` keeps the order of the rest, so `draws[i]` is pass i + 1 of the
    // effect.
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }
  // Follows a sampled texture back to the target that has it as a colour attachment, which lets a
  // test state which pass's result another pass reads. An absent uniform or one that is not a
  // texture gives an empty handle.
  gpu::RenderTargetHandle TargetOf(const std::optional<gpu::UniformValue>& value) const {
    if (value)
      if (const auto* texture = std::get_if<gpu::TextureHandle>(&*value))
        return recorder_.TargetOfColour(*texture);
    return {};
  }

  // Queries in the tests go to `SharedDevice()` directly; handles seen by the recorder are valid
  // there because it forwards to that device.
  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
};

// --- shine: its caller's frames and values ---

TEST_F(LightRays, ShineKeepsItsCallersValuesReadsOnlyItsCallersFramesAndEachInstanceItsOwnBlurs) {
  render::PostEffect first(camera_->CreatePostEffect());
  render::PostEffect second(camera_->CreatePostEffect());
  ASSERT_TRUE(first.CreateResource(kShine));
  ASSERT_TRUE(second.CreateResource(kShine));
  EXPECT_TRUE(first.post->RegisteredParameters().empty());
  // Each instance holds its own two blur materials, horizontal first.
  std::set<std::uint32_t> blurs;
  for (const auto& effect : {first.post, second.post}) {
    // Four materials per instance: the blurs sit at 1 and 2, and the one holding SAMPLES, STEP and
    // the light colour is at 3. The indices used below rest on this order.
    ASSERT_EQ(effect->GetMaterials().size(), 4u);
    for (std::size_t blur : {1u, 2u}) blurs.insert(GpuMaterial(effect, blur).id);
    EXPECT_EQ(As<maths::vector2>(Uniform(effect, 1, "UNIFORM_OFFSET")), maths::vector2(1.0f / kSize, 0.0f));
    EXPECT_EQ(As<maths::vector2>(Uniform(effect, 2, "UNIFORM_OFFSET")), maths::vector2(0.0f, 1.0f / kSize));
  }
  // Two instances with two blurs each give four ids. Blurs shared between the instances would
  // collapse the set to two, and one instance's offsets could then overwrite the other's.
  EXPECT_EQ(blurs.size(), 4u);
  // With the second instance gone, the frames below show the first one's work alone.
  camera_->DeletePostEffect(second.post);

  const auto& files = runtime::Current().Get<corelib::IFileSystem>();
  const std::string motion = *files.PathAssembly("docs:material/shinemotion.material");
  const std::string light = *files.PathAssembly("docs:material/shinevolumnlight.material");
  // Each name is tied to the material that holds it before any value is set; `Set` then finds its
  // way by the name.
  for (const char* name : {"CUR_FRAME_TEXTURE", "PRE_FRAME_TEXTURE"}) first.RegisterParameter(name, motion);
  for (const char* name : {"FRAME_TEXTURE", "SAMPLES", "STEP", "UNIFORM_LIGHT_COLOR"})
    first.RegisterParameter(name, light);
  const gpu::Image frame = glimmora::testing::Gradient(kSize, kSize);
  const tamrixcore::TexturePtr texture = PixelTexture(frame);
  for (const char* name : {"CUR_FRAME_TEXTURE", "PRE_FRAME_TEXTURE", "FRAME_TEXTURE"})
    ASSERT_TRUE(first.Set(name, Value(texture)));
  // 12, 0.02 and the three unequal colour components are easy to recognise, so a value replaced by
  // the effect during a frame shows in the checks after the frames.
  ASSERT_TRUE(first.Set("SAMPLES", Value(maths::vector1{12.0f})));
  ASSERT_TRUE(first.Set("STEP", Value(maths::vector1{0.02f})));
  ASSERT_TRUE(first.Set("UNIFORM_LIGHT_COLOR", Value(maths::vector3(0.2f, 0.4f, 0.6f))));
  // An earlier effect inverting Scene does not show: the output is the caller's frame, upright (a
  // picture lands upright whatever its source).
  tamrixcore::PostEffectPtr invert = Effect(ScriptPath("invert"));
  invert->SetQueue(10);
  invert->SetParameter("blendFactor", Value(maths::vector1{100.0f}));
  // Three frames in a row, so that a result building up from one frame to the next would also be
  // noticed.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), frame, 2, "shine_caller"));
  // The caller's values stay as the caller set them.
  EXPECT_EQ(As<float>(Uniform(first.post, 3, "SAMPLES")), 12.0f);
  EXPECT_EQ(As<float>(Uniform(first.post, 3, "STEP")), 0.02f);
  EXPECT_EQ(As<maths::vector3>(Uniform(first.post, 3, "UNIFORM_LIGHT_COLOR")),
            maths::vector3(0.2f, 0.4f, 0.6f));
  camera_->DeletePostEffect(invert);
  camera_->DeletePostEffect(first.post);
}

// --- shinelight ---

TEST_F(LightRays, ShineLightPublishesItsSevenFieldsInOrderAndDrawsNinePasses) {
  tamrixcore::PostEffectPtr effect = Effect(kShineLight);
  EXPECT_EQ(effect->Queue(), 100);
  EXPECT_EQ(effect->GetParameter("Queue"), value::Int(100));
  // The order is compared as well as the names, so adding or moving a field in the effect has to
  // be matched here.
  EXPECT_EQ(effect->RegisteredParameters(),
            (std::vector<std::string>{"threshold", "rayColor", "rayLength", "center", "rayLight",
                                      "rayColorRatio", "BlendMode"}));
  EXPECT_EQ(effect->GetParameter("threshold"), Value(maths::vector1{0.9f}));
  EXPECT_EQ(effect->GetParameter("rayColor"), Value(maths::vector3(255, 255, 255)));
  EXPECT_EQ(effect->GetParameter("rayLength"), value::Num(10));
  EXPECT_EQ(effect->GetParameter("center"), Value(maths::vector2(0.61f, -0.55f)));
  EXPECT_EQ(effect->GetParameter("rayLight"), value::Num(0.5));
  EXPECT_EQ(effect->GetParameter("rayColorRatio"), Value(maths::vector1{0.6f}));
  EXPECT_EQ(effect->GetParameter("BlendMode"), Value(maths::vector1{2.0f}));
  for (const char* hintless : {"threshold", "center", "BlendMode"})
    EXPECT_TRUE(effect->GetParameterHint(hintless).isNil()) << hintless;

  const std::vector<RecordedEvent> draws = RecordFrame(effect);
  // Everything below indexes up to `draws[8]`, so another count has to end the test here.
  ASSERT_EQ(draws.size(), 9u);
  // grey, blurX, blurY, volume, blend, in the order made.
  const gpu::MaterialHandle grey = GpuMaterial(effect, 0), blurX = GpuMaterial(effect, 1),
                            blurY = GpuMaterial(effect, 2), volume = GpuMaterial(effect, 3),
                            blend = GpuMaterial(effect, 4);
  // One threshold pass, three rounds of horizontal then vertical blur, the volume pass and the
  // blend: 1 + 3 * 2 + 1 + 1 = 9.
  const std::array<gpu::MaterialHandle, 9> materials = {grey,  blurX, blurY,  blurX, blurY,
                                                        blurX, blurY, volume, blend};
  for (std::size_t i = 0; i < draws.size(); ++i)
    EXPECT_EQ(draws[i].material, materials[i]) << "pass " << i + 1;
  // The blur targets are taken from the first round; later rounds are checked by the textures they
  // read. Each of the four must be its own target, since a pass reading the target it draws into
  // has no defined result.
  const gpu::RenderTargetHandle greyRT = draws[0].target, blurXRT = draws[1].target,
                                blurYRT = draws[2].target, volumeRT = draws[7].target;
  EXPECT_EQ(std::set<std::uint32_t>({greyRT.id, blurXRT.id, blurYRT.id, volumeRT.id}).size(), 4u);
  for (const RecordedEvent& draw : draws) {
    // The blend pass draws into the effect's output and not into a target of its own, so its size
    // is left out of the check.
    if (draw.material != blend) {
      EXPECT_EQ(SharedDevice().GetTargetSize(draw.target), (gpu::TextureSize{kSize, kSize}));
    }
  }
  // The blur's inputs: the highlights first, then the vertical result; the vertical reads the horizontal.
  EXPECT_EQ(TargetOf(draws[1].uniforms.at("SHINE_TEXTURE")), greyRT);
  // Indices 3 and 5 are the second and third horizontal passes, which go on from the vertical
  // result; 2, 4 and 6 are the vertical ones. The volume pass at 7 then reads the last vertical
  // result.
  for (std::size_t i : {3u, 5u}) EXPECT_EQ(TargetOf(draws[i].uniforms.at("SHINE_TEXTURE")), blurYRT) << i;
  for (std::size_t i : {2u, 4u, 6u}) EXPECT_EQ(TargetOf(draws[i].uniforms.at("SHINE_TEXTURE")), blurXRT) << i;
  EXPECT_EQ(TargetOf(draws[7].uniforms.at("BRIGHT_TEXTURE")), blurYRT);
  EXPECT_EQ(TargetOf(draws[8].uniforms.at("_BlendTex")), volumeRT);
  // The defaults' values.
  EXPECT_EQ(As<float>(draws[0].uniforms.at("THRESHOLD")), 0.9f);
  // A radius of 3 reaches three texels to either side, the seven taps that the prediction in
  // `PatchRays` averages.
  EXPECT_EQ(As<float>(draws[1].uniforms.at("BLUR_RADIUS")), 3.0f);
  EXPECT_EQ(As<maths::vector2>(draws[1].uniforms.at("UNIFORM_OFFSET")), maths::vector2(1.0f / kSize, 0.0f));
  EXPECT_EQ(As<maths::vector2>(draws[2].uniforms.at("UNIFORM_OFFSET")), maths::vector2(0.0f, 1.0f / kSize));
  const auto& light = draws[7].uniforms;
  // Ray colour over 255 times ray light: 255 / 255 * 0.5 = 0.5 in each channel.
  EXPECT_EQ(As<maths::vector3>(light.at("UNIFORM_LIGHT_COLOR")), maths::vector3(0.5f, 0.5f, 0.5f));
  // The step is the ray length times 0.005, so the default length of 10 gives 0.05.
  EXPECT_FLOAT_EQ(As<float>(light.at("STEP")), 0.05f);
  EXPECT_EQ(As<float>(light.at("SAMPLES")), 100.0f);
  EXPECT_EQ(As<maths::vector2>(light.at("CENTER")), maths::vector2(0.61f, -0.55f));
  EXPECT_FLOAT_EQ(As<float>(light.at("RATIO")), 0.6f);
  EXPECT_EQ(As<float>(draws[8].uniforms.at("_BlendOpacity")), 2.0f);
  EXPECT_EQ(As<float>(draws[8].uniforms.at("_BlendMode")), 2.0f);
  camera_->DeletePostEffect(effect);
}

// Each case sets one field, draws a single frame and looks at the uniform in that frame's draws,
// so a change that arrived a frame late would fail.
TEST_F(LightRays, ShineLightsFieldsBecomeTheVolumeAndBlendValuesFromTheNextFrame) {
  tamrixcore::PostEffectPtr effect = Effect(kShineLight);
  struct Case {
    const char* what;
    const char* field;
    Value value;
    const char* uniform;
    gpu::UniformValue expected;
  };
  // The cases run on one effect and add up, so their order matters. The coloured ray expects (1,
  // 0, 0.2) because the case before it left the light at 1: 255 / 255, 0 / 255 and 51 / 255. At
  // the default light of 0.5 it would be half of that. The one-component length gives 4 * 0.005 =
  // 0.02.
  const Case cases[] = {
      {"no light", "rayLight", value::Num(0), "UNIFORM_LIGHT_COLOR", maths::vector3(0, 0, 0)},
      {"a colour at full light", "rayLight", value::Num(1), "UNIFORM_LIGHT_COLOR", maths::vector3(1, 1, 1)},
      {"a coloured ray", "rayColor", Value(maths::vector3(255, 0, 51)), "UNIFORM_LIGHT_COLOR",
       maths::vector3(1, 0, 0.2f)},
      {"no length", "rayLength", value::Num(0), "STEP", 0.0f},
      {"a one-component length", "rayLength", Value(maths::vector1{4.0f}), "STEP", 0.02f},
      {"a centre outside the square", "center", Value(maths::vector2(1.5f, -2.0f)), "CENTER",
       maths::vector2(1.5f, -2.0f)},
      {"a ratio", "rayColorRatio", Value(maths::vector1{0.0f}), "RATIO", 0.0f},
      {"a blend mode of any number", "BlendMode", Value(maths::vector1{5.0f}), "_BlendMode", 5.0f},
      {"a threshold", "threshold", Value(maths::vector1{0.25f}), "THRESHOLD", 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    effect->SetParameter(c.field, c.value);
    const std::vector<RecordedEvent> draws = RecordFrame(effect);
    ASSERT_EQ(draws.size(), 9u);
    // Picks the pass that uses the uniform: THRESHOLD belongs to the first draw, names starting
    // with an underscore to the blend at index 8, and the remaining ones to the volume pass at
    // index 7. A case for a blur uniform would need another branch.
    const RecordedEvent& draw = draws[c.uniform == std::string("THRESHOLD") ? 0
                                      : c.uniform[0] == '_'                 ? 8
                                                                            : 7];
    const gpu::UniformValue seen = draw.uniforms.at(c.uniform);
    // Computed floats and colours are compared within 1e-6, because the scaling may round. The one
    // vector2 case, the centre, is passed through unscaled and must match exactly, even outside
    // the range -1 to 1.
    if (const float* f = std::get_if<float>(&c.expected)) {
      EXPECT_NEAR(As<float>(seen), *f, 1e-6f);
    } else if (const auto* v3 = std::get_if<maths::vector3>(&c.expected)) {
      const auto got = As<maths::vector3>(seen);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], (*v3)[i], 1e-6f);
    } else {
      EXPECT_EQ(seen, c.expected);
    }
  }
  camera_->DeletePostEffect(effect);
}

// The two variants are recorded one after the other and compared pass by pass, so the alpha switch
// is the one plain value allowed to differ.
TEST_F(LightRays, TheAlphaVariantDrawsTheSamePassesWithAlphaOffOnThreeMaterials) {
  tamrixcore::PostEffectPtr base = Effect(kShineLight);
  const std::vector<RecordedEvent> baseDraws = RecordFrame(base);
  // The base effect is removed before the variant is created, so it does not run ahead of it and
  // change what the variant reads.
  camera_->DeletePostEffect(base);
  tamrixcore::PostEffectPtr alpha = Effect(kShineLightAlpha);
  EXPECT_EQ(alpha->Queue(), 100);
  EXPECT_EQ(alpha->RegisteredParameters().size(), 7u);
  const std::vector<RecordedEvent> alphaDraws = RecordFrame(alpha);
  ASSERT_EQ(baseDraws.size(), 9u);
  ASSERT_EQ(alphaDraws.size(), 9u);
  std::set<std::uint32_t> turnedOff;
  for (std::size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE("pass " + std::to_string(i + 1));
    for (const std::string& name : kWatched) {
      const auto b = baseDraws[i].uniforms.find(name), a = alphaDraws[i].uniforms.find(name);
      // A pass must have a uniform in both variants or in neither. After this check, testing one
      // side for absence is enough before the iterators are dereferenced.
      ASSERT_EQ(b == baseDraws[i].uniforms.end(), a == alphaDraws[i].uniforms.end()) << name;
      if (b == baseDraws[i].uniforms.end()) continue;
      if (name == "POST_EFFECT_ALPHA") {
        EXPECT_EQ(As<float>(b->second), 1.0f);
        EXPECT_EQ(As<float>(a->second), 0.0f);
        turnedOff.insert(alphaDraws[i].material.id);
      } else if (!std::holds_alternative<gpu::TextureHandle>(b->second)) {
        EXPECT_EQ(b->second, a->second) << name;
      }
    }
  }
  // The set counts materials, not draws. Of the nine passes, the first, eighth and ninth carry the
  // switch.
  EXPECT_EQ(turnedOff.size(), 3u) << "the threshold, volume and blend materials";
  // The two blurs hold no alpha switch in either variant.
  for (std::size_t blur : {1u, 2u}) {
    EXPECT_FALSE(baseDraws[blur].uniforms.count("POST_EFFECT_ALPHA"));
    EXPECT_FALSE(alphaDraws[blur].uniforms.count("POST_EFFECT_ALPHA"));
  }
  camera_->DeletePostEffect(alpha);
}

TEST_F(LightRays, NothingAboveTheThresholdLeavesTheSceneAndTheAlphaVariantKeepsItsAlpha) {
  gpu::Image picture = glimmora::testing::Gradient(kSize, kSize);
  // The gradient is made opaque, so the comparison also shows whether a variant disturbs an alpha
  // of 255.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) picture.at(x, y)[3] = 255;
  Show(picture);
  for (const std::string* script : {&kShineLight, &kShineLightAlpha}) {
    SCOPED_TRACE(*script);
    tamrixcore::PostEffectPtr effect = Effect(*script);
    // A channel stored in a byte reads as at most 1.0, so a threshold of 1.01 lets no pixel
    // through and the rays add nothing.
    effect->SetParameter("threshold", Value(maths::vector1{1.01f}));
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture, 1, "shinelight_no_highlights"));
    camera_->DeletePostEffect(effect);
  }
}

// The white patch's rays: the highlights (the patch, every channel 1), blurred three times each way
// by the mean of seven texels (clamped at the edges), gathered on the segment from each pixel to the
// centre in taps STEP apart weighing 0.97^i, red only (`rayColorRatio` 0 and a red ray of light
// 0.5), summed / 4, and added over the black frame.
class PatchRays : public LightRays {
 protected:
  // The patch covers columns 40 to 45 and rows 12 to 17.
  static constexpr int kX0 = 40, kY0 = 12, kPatch = 6;  // rows counted from the top
  gpu::Image Picture() const override {
    gpu::Image image = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
    // Fills three channels per pixel; alpha stays as the solid picture gave it.
    for (int y = kY0; y < kY0 + kPatch; ++y)
      for (int x = kX0; x < kX0 + kPatch; ++x) std::fill_n(image.at(x, y), 3, 255);
    return image;
  }
  // The blurred highlights, rows from the bottom as the targets hold them.
  static std::vector<double> Blurred() {
    // A single value per texel is enough because the patch is white and its channels are alike.
    // Rows are turned over here: row 12 from the top is stored at kSize - 1 - 12.
    std::vector<double> b(kSize * kSize, 0.0);
    for (int y = kY0; y < kY0 + kPatch; ++y)
      for (int x = kX0; x < kX0 + kPatch; ++x) b[(kSize - 1 - y) * kSize + x] = 1.0;
    // Each pass writes into a fresh buffer and replaces `b` only when done, so that texels already
    // blurred do not feed their neighbours within the same pass.
    auto pass = [&](int dx, int dy) {
      std::vector<double> out(b.size());
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          double sum = 0;
          for (int i = -3; i <= 3; ++i)
            sum += b[std::clamp(y + i * dy, 0, kSize - 1) * kSize + std::clamp(x + i * dx, 0, kSize - 1)];
          // Rounding after every pass follows the targets, which hold bytes between passes. Three
          // columns left of the patch one tap of seven hits: 255 / 7 = 36.43 is stored as 36.
          // Unrounded sums would drift from the frame over the six passes.
          out[y * kSize + x] = std::round(sum / 7.0 * 255.0) / 255.0;  // an 8-bit target
        }
      b = out;
    };
    // Every pass spreads the patch by up to three texels, so three cycles carry it at most nine
    // texels each way.
    for (int cycle = 0; cycle < 3; ++cycle) {
      pass(1, 0);
      pass(0, 1);
    }
    return b;
  }
  // Samples as a linear filter with clamped edges does. Texel centres lie at (i + 0.5) / kSize,
  // hence the half subtracted: u = 0.5 / kSize gives exactly texel 0. Capping `x1` and `y1` keeps
  // the last row and column from reading past the end.
  static double Bilinear(const std::vector<double>& b, double u, double v) {
    const double x = std::clamp(u * kSize - 0.5, 0.0, kSize - 1.0),
                 y = std::clamp(v * kSize - 0.5, 0.0, kSize - 1.0);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, kSize - 1), y1 = std::min(y0 + 1, kSize - 1);
    const double fx = x - x0, fy = y - y0;
    return (b[y0 * kSize + x0] * (1 - fx) + b[y0 * kSize + x1] * fx) * (1 - fy) +
           (b[y1 * kSize + x0] * (1 - fx) + b[y1 * kSize + x1] * fx) * fy;
  }
};

// The test recomputes the gather for every pixel outside the patch and compares the red channel,
// while green and blue must stay black within one step.
TEST_F(PatchRays, RedRisesOnlyWhereThePixelsLineToTheCentreCrossesThePatch) {
  tamrixcore::PostEffectPtr effect = Effect(kShineLight);
  const maths::vector2 centre(-0.4f, -0.3f);  // relative: origin at the middle, y up
  // Length 2 times 0.005 gives a step of 0.01 in texture coordinates, matching the "rayLength" of
  // 2 set below.
  const double step = 0.005 * 2;
  effect->SetParameter("rayColor", Value(maths::vector3(255, 0, 0)));
  effect->SetParameter("rayColorRatio", Value(maths::vector1{0.0f}));
  effect->SetParameter("rayLength", value::Num(2));
  effect->SetParameter("center", Value(centre));
  const gpu::Image out = Frame();
  const std::vector<double> blurred = Blurred();
  // From the range -1 to 1 to texture coordinates: (-0.4, -0.3) becomes (0.3, 0.35).
  const double cu = centre.x * 0.5 + 0.5, cv = centre.y * 0.5 + 0.5;
  int lit = 0, dark = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool inPatch = x >= kX0 && x < kX0 + kPatch && y >= kY0 && y < kY0 + kPatch;
      // The patch itself is already at full white, so light added there could not be measured.
      if (inPatch) continue;
      const uint8_t* p = out.at(x, y);
      ASSERT_LE(p[1], 1) << x << "," << y;
      ASSERT_LE(p[2], 1) << x << "," << y;
      // The pixel's centre in texture coordinates. Rows of the frame count from the top while v
      // rises upwards, so v is turned over to match `Blurred()`.
      const double u = (x + 0.5) / kSize, v = 1.0 - (y + 0.5) / kSize;
      const double reach = std::hypot(cu - u, cv - v);
      double rays = 0, weight = 1, near = 0;
      // Taps start at the pixel and stop at the centre. A hundred of them span 0.99, more than the
      // roughly 0.955 from the centre to the farthest corner, so here the distance ends the walk
      // and not the count.
      for (int i = 0; i < 100 && i * step <= reach; ++i) {
        const double tu = u + (cu - u) / reach * i * step, tv = v + (cv - v) / reach * i * step;
        const double tap = Bilinear(blurred, tu, tv);
        // 0.5 is the red light, 255 / 255 times the default ray light. Each further tap weighs
        // 0.97 of the one before it, so the patch lights nearby pixels more than distant ones.
        rays += 0.5 * tap * weight;
        weight *= 0.97;
        // Anything within a texel of the blurred patch's reach counts as near it.
        near =
            std::max({near, Bilinear(blurred, tu + 1.0 / kSize, tv), Bilinear(blurred, tu - 1.0 / kSize, tv),
                      Bilinear(blurred, tu, tv + 1.0 / kSize), Bilinear(blurred, tu, tv - 1.0 / kSize)});
      }
      rays *= 0.25;
      const double expected = 255.0 * rays;
      // Pixels fall into three groups. Where no tap comes within a texel of the blur, red must
      // stay black; where at least 12 is predicted, it must match. Faint pixels in between are not
      // judged, because small differences in sampling weigh too much there.
      if (near == 0.0) {
        ASSERT_LE(p[0], 1) << "no ray crosses the patch at " << x << "," << y;
        ++dark;
      } else if (expected >= 12.0) {
        // The tolerance is 4 steps up to a prediction of 20 and a fifth of the prediction above
        // that, so a predicted 60 may be off by 12.
        ASSERT_NEAR(p[0], expected, std::max(4.0, expected * 0.2)) << x << "," << y;
        ++lit;
      }
    }
  // These counts keep the test from passing with little compared: enough pixels must have fallen
  // into the lit and the dark group.
  EXPECT_GT(lit, 40);
  EXPECT_GT(dark, 1000);
  camera_->DeletePostEffect(effect);
}

// A string for a colour and a number for a centre cannot be used. The passes go on with the values
// they sent before, here the defaults, while the fields return what the caller stored.
TEST_F(LightRays, AFieldOfTheWrongKindIsKeptAndSaidOnceWhileTheEffectDrawsOn) {
  tamrixcore::PostEffectPtr effect = Effect(kShineLight);
  corelib::LogCapture log;
  effect->SetParameter("rayColor", Value(std::string("red")));
  effect->SetParameter("center", value::Num(3));
  // Three frames, because the complaint must come once and not with every frame; the counts at the
  // end cover all of them.
  for (int i = 0; i < 3; ++i) {
    const std::vector<RecordedEvent> draws = RecordFrame(effect);
    ASSERT_EQ(draws.size(), 9u);
    EXPECT_EQ(As<maths::vector3>(draws[7].uniforms.at("UNIFORM_LIGHT_COLOR")),
              maths::vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(As<maths::vector2>(draws[7].uniforms.at("CENTER")), maths::vector2(0.61f, -0.55f));
  }
  EXPECT_EQ(effect->GetParameter("rayColor"), Value(std::string("red")));
  EXPECT_EQ(effect->GetParameter("center"), value::Num(3));
  EXPECT_EQ(log.Count("rayColor"), 1u);
  EXPECT_EQ(log.Count("center"), 1u);
  camera_->DeletePostEffect(effect);
}

// One material is used in the middle of the chain and the other at its end; losing either must
// leave the scene's picture untouched.
TEST_F(LightRays, AMaterialThatCannotBeReadIsLoggedWithItsPathAndTheSceneShows) {
  Show(glimmora::testing::Gradient(kSize, kSize));
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  for (const char* missing : {"documents/shaders/posteffect/shinelightblur.material",
                              "documents/shaders/posteffect/blendmode.material"}) {
    SCOPED_TRACE(missing);
    corelib::LogCapture log;
    tamrixcore::PostEffectPtr effect;
    {
      // The file is withheld only inside this block, while the effect is created. `effect` is
      // declared outside so that it outlives the block, and the frame is drawn after the block has
      // ended.
      RootWithout without(files, "comm:", folder_.path(), missing);
      effect = Effect(kShineLight);
    }
    // The log is searched for the bare file name, and more than one line may mention it.
    EXPECT_GE(log.Count(std::filesystem::path(missing).filename().string()), 1u);
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "shinelight_missing_material"));
    camera_->DeletePostEffect(effect);
  }
}

}  // namespace
}  // namespace glimmora::posteffect::testing
