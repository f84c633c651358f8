// The blend-mode effects: their published fields, the uniforms they write (read back from the GPU
// material), their queues, and the pictures they draw, predicted from the formulas of
// docs/formats.md ("Blend modes") and the two input colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <variant>

#include "effect_fixture.h"
#include "platform/corelib/log.h"
#include "platform/gpu/device.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/effect_catalogue.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using value::Value;
using Colour = maths::vector3;

// Wraps a scalar as a one-component vector. That is a different kind from value::Num: the default
// BlendOpacity compares equal to V1(1) while the default strength compares equal to value::Num(1).
Value V1(float x) {
  return Value(maths::vector1{x});
}

// Gives NaN when the uniform is missing or holds something other than a float. NaN equals nothing
// and is near nothing, so an EXPECT_EQ or EXPECT_NEAR on the result fails instead of passing by
// accident.
float ScalarUniform(const std::optional<gpu::UniformValue>& uniform) {
  if (!uniform) return std::nanf("");
  if (const float* f = std::get_if<float>(&*uniform)) return *f;
  return std::nanf("");
}

// Clamps each channel to 0..1 and rounds it to a byte, so expected values inherit this rounding:
// 0.2 becomes 51, and 0.5 gives 127.5, which lround takes up to 128.
gpu::Image SolidOf(Colour c, float alpha = 1.0f) {
  const auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, byte(c.x), byte(c.y), byte(c.z));
  // Solid gets only the three colours here, so the alpha is written over every pixel afterwards.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) image.at(x, y)[3] = byte(alpha);
  return image;
}

// Looks at an effect from two sides: the uniforms that arrived in its GPU material, read from the
// shared device, and the colour it leaves at the centre of a drawn frame.
class BlendEffects : public EffectTest {
 protected:
  float Uniform(const tamrixcore::PostEffectPtr& effect, std::string_view name) {
    return ScalarUniform(glimmora::testing::SharedDevice().GetParameter(GpuMaterial(effect), name));
  }
  // Keeps the optional and the variant, which Uniform flattens to a float. Tests use it for vector
  // and texture uniforms and to see whether a uniform is there at all.
  std::optional<gpu::UniformValue> RawUniform(const tamrixcore::PostEffectPtr& effect,
                                              std::string_view name) {
    return glimmora::testing::SharedDevice().GetParameter(GpuMaterial(effect), name);
  }
  // The centre pixel of a frame as 0..1 colours.
  Colour Centre() {
    // Each call draws a new frame, so calling it repeatedly also steps the effect. The image stays
    // in a local because the pixel pointer looks into its storage.
    const gpu::Image frame = Frame();
    const uint8_t* p = frame.at(kSize / 2, kSize / 2);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
};

::testing::AssertionResult Near(Colour actual, Colour expected, float tolerance) {
  // The condition is a negated <= so that a NaN channel counts as a mismatch; a plain > would let
  // it through. The message scales by 255 to show byte levels.
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(actual[i] - expected[i]) <= tolerance))
      return ::testing::AssertionFailure()
             << "(" << actual.x * 255 << ", " << actual.y * 255 << ", " << actual.z * 255 << ") is not ("
             << expected.x * 255 << ", " << expected.y * 255 << ", " << expected.z * 255 << ")";
  return ::testing::AssertionSuccess();
}

// The published lists are compared as vectors, so the order of the fields counts as well as their
// names. The queue must also be readable as a field, whose name differs between scripts: "Queue",
// "queue" or "order".
TEST_F(BlendEffects, EachEffectPublishesItsFieldsWithTheirKindsAndAnswersItsQueue) {
  struct Case {
    const char* name;
    int queue;
    const char* queueField;
    std::vector<std::string> published;
  };
  const Case cases[] = {
      {"blendlayer", 100, "Queue", {"BlendTex", "BlendOpacity", "BlendMode"}},
      {"blendlayer_alpha", 100, "Queue", {"BlendTex", "BlendOpacity", "BlendMode"}},
      {"blend_add", 100, "queue", {"blendtex"}},
      {"blend_normal", 100, "queue", {"blendtex"}},
      {"blend_overlay", 100, "queue", {"blendtex"}},
      {"blend_screen", 101, "queue", {"blendtex"}},
      {"blend_softlight", 101, "queue", {"blendtex"}},
      {"brighten_overlay", 500, "queue", {"blendtex"}},
      {"alphachange", 310, "Queue", {"Zoomscale", "AlphaValue", "AlphaXYoffsest"}},
      {"masking", 100, "order", {}},
  };
  // Deleting the effect at the end of each turn keeps the camera from collecting all ten.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.name));
    EXPECT_EQ(effect->Queue(), c.queue);
    EXPECT_EQ(effect->GetParameter(c.queueField), value::Int(c.queue));
    EXPECT_EQ(effect->RegisteredParameters(), c.published);
    camera_->DeletePostEffect(effect);
  }
  tamrixcore::PostEffectPtr layer = Effect(ScriptPath("blendlayer"));
  EXPECT_TRUE(layer->GetParameter("BlendTex").asHandleOf<tamrixcore::TextureEntity>());
  EXPECT_EQ(layer->GetParameter("BlendOpacity"), V1(1));
  EXPECT_EQ(layer->GetParameter("BlendMode"), V1(1));
  // The strength can be read although it is not among the published fields listed above for this
  // script.
  EXPECT_EQ(layer->GetParameter("strength"), value::Num(1));
  const value::Table* hint = layer->GetParameterHint("BlendMode").tablePointer();
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->rawget("uiType"), Value("Combo"));
  const value::TablePtr modes = hint->rawget("value").asTable();
  ASSERT_TRUE(modes);
  // These numbers are the contract between the hint's names and the material: the drawing tests
  // below pass the same ones, such as 4 for Multiply and 7 for Lighter, straight to BlendMode.
  const std::pair<const char*, int> numbers[] = {{"Normal", 1},   {"Add", 2},     {"Lighten", 3},
                                                 {"Multiply", 4}, {"Overlay", 5}, {"Screen", 6},
                                                 {"Lighter", 7}};
  for (const auto& [mode, number] : numbers) EXPECT_EQ(modes->rawget(mode), value::Num(number)) << mode;
  EXPECT_TRUE(layer->GetParameterHint("BlendOpacity").isAbsent());

  tamrixcore::PostEffectPtr screen = Effect(ScriptPath("blend_screen"));
  EXPECT_TRUE(screen->GetParameter("blendtex").asHandleOf<tamrixcore::TextureEntity>());
  tamrixcore::PostEffectPtr change = Effect(ScriptPath("alphachange"));
  EXPECT_EQ(change->GetParameter("Zoomscale"), value::Num(50));
  EXPECT_EQ(change->GetParameter("AlphaValue"), value::Num(0.5));
  EXPECT_EQ(change->GetParameter("AlphaXYoffsest"), Value(maths::vector2(0, 0)));
  tamrixcore::PostEffectPtr masking = Effect(ScriptPath("masking"));
  // The masking effect publishes nothing, yet its texture field exists and holds a texture from
  // the start.
  EXPECT_TRUE(masking->GetParameter("maskingTexture").asHandleOf<tamrixcore::TextureEntity>());
}

// The uniform is the product of field and strength: 0.8 x 0.5 = 0.4, and 0.8 x 0.25 = 0.2 for a
// strength given as a vector1. The order of cases matters: were the product written back to the
// field, strength 0 would leave 0 there and the following strength 1 would give 0 instead of 0.8.
TEST_F(BlendEffects, TheFilterStrengthScalesTheOpacityEveryFrameAndLeavesTheFieldAlone) {
  tamrixcore::PostEffectPtr layer = Effect(ScriptPath("blendlayer"));
  layer->SetParameter("BlendOpacity", V1(0.8f));
  const std::pair<Value, float> cases[] = {
      {value::Num(0.5), 0.4f}, {value::Num(0), 0.0f}, {value::Num(1), 0.8f}, {V1(0.25f), 0.2f}};
  for (const auto& [strength, expected] : cases) {
    layer->SetParameter("strength", strength);
    Frame();
    EXPECT_NEAR(Uniform(layer, "_BlendOpacity"), expected, 1e-6f);
    EXPECT_EQ(layer->GetParameter("BlendOpacity"), V1(0.8f));
  }
}

TEST_F(BlendEffects, ModeNumbersReachTheMaterialUnchanged) {
  tamrixcore::PostEffectPtr layer = Effect(ScriptPath("blendlayer"));
  // Values beyond the seven listed modes, a negative one and a fraction show that nothing is
  // clamped or rounded on the way. All are exact in a float, so EXPECT_EQ is fair.
  for (float mode : {1.0f, 7.0f, 0.0f, 8.0f, -3.0f, 2.5f, 100.0f}) {
    layer->SetParameter("BlendMode", V1(mode));
    Frame();
    EXPECT_EQ(Uniform(layer, "_BlendMode"), mode);
  }
}

TEST_F(BlendEffects, TheAlphaVariantDiffersOnlyInItsAlphaSwitch) {
  // Alpha 0.5 is stored as 128. "blendlayer" must write 255 over it, while the variant must carry
  // the 128 through; the colours of both frames must agree.
  Show(SolidOf({0.2f, 0.4f, 0.6f}, 0.5f));
  tamrixcore::PostEffectPtr layer = Effect(ScriptPath("blendlayer"));
  EXPECT_EQ(Uniform(layer, "POST_EFFECT_ALPHA"), 1.0f);
  const gpu::Image opaque = Frame();
  // The first effect has to go before the second is attached, or the second frame would show both
  // of them at work.
  camera_->DeletePostEffect(layer);
  tamrixcore::PostEffectPtr variant = Effect(ScriptPath("blendlayer_alpha"));
  EXPECT_EQ(Uniform(variant, "POST_EFFECT_ALPHA"), 0.0f);
  EXPECT_EQ(variant->Queue(), 100);
  const gpu::Image carried = Frame();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(carried.at(5, 5)[i], opaque.at(5, 5)[i], 1) << i;
  EXPECT_EQ(opaque.at(5, 5)[3], 255);
  EXPECT_NEAR(carried.at(5, 5)[3], 128, 1);
}

TEST_F(BlendEffects, EachModeDrawsItsFormulaOverThePicture) {
  struct Case {
    const char* mode;
    float number;
    std::function<float(float, float)> formula;
  };
  const Case cases[] = {
      {"Multiply", 4, [](float s, float b) { return s * b; }},
      {"Screen", 6, [](float s, float b) { return 1 - (1 - s) * (1 - b); }},
      {"Add", 2, [](float s, float b) { return std::min(s + b, 1.0f); }},
      {"Lighten", 3, [](float s, float b) { return std::max(s, b); }},
      {"Normal", 1, [](float, float b) { return b; }},
      {"Overlay", 5, [](float s, float b) { return s < 0.5f ? 2 * s * b : 1 - 2 * (1 - s) * (1 - b); }},
  };
  // The pairs reach the special cases: sums above 1 for Add to clip, channels at 0 and 1, and
  // picture values on both sides of 0.5 for Overlay. At exactly 0.5 both Overlay branches give b,
  // so the rounding of 0.5 to a byte cannot tip the result.
  const std::pair<Colour, Colour> pairs[] = {
      {{0.2f, 0.5f, 0.8f}, {0.6f, 0.4f, 0.1f}},
      {{1.0f, 0.0f, 0.3f}, {0.5f, 0.9f, 0.7f}},
      {{0.75f, 0.25f, 0.6f}, {0.75f, 0.8f, 0.2f}},
  };
  for (const auto& [picture, layerColour] : pairs) {
    Show(SolidOf(picture));
    const tamrixcore::TexturePtr texture = PixelTexture(SolidOf(layerColour));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.mode);
      tamrixcore::PostEffectPtr layer = Effect(ScriptPath("blendlayer"));
      layer->SetParameter("BlendTex", Value(texture));
      layer->SetParameter("BlendMode", V1(c.number));
      const Colour s = picture, b = layerColour;
      const Colour full(c.formula(s.x, b.x), c.formula(s.y, b.y), c.formula(s.z, b.z));
      EXPECT_TRUE(Near(Centre(), full, 2 / 255.0f));
      layer->SetParameter("BlendOpacity", V1(0.5f));
      EXPECT_TRUE(Near(Centre(), s + (full - s) * 0.5f, 2 / 255.0f)) << "half opacity";
      camera_->DeletePostEffect(layer);
    }
  }
}

TEST_F(BlendEffects, LighterTakesTheBrighterColourWholeAndUnknownModesAreNormal) {
  const Colour picture(0.9f, 0.1f, 0.1f), layerColour(0.3f, 0.5f, 0.4f);
  Show(SolidOf(picture));
  tamrixcore::PostEffectPtr layer = Effect(ScriptPath("blendlayer"));
  layer->SetParameter("BlendTex", Value(PixelTexture(SolidOf(layerColour))));
  layer->SetParameter("BlendMode", V1(7));
  EXPECT_TRUE(Near(Centre(), layerColour, 2 / 255.0f)) << "1.2 against 1.1";
  for (float mode : {0.0f, 9.0f}) {
    layer->SetParameter("BlendMode", V1(mode));
    EXPECT_TRUE(Near(Centre(), layerColour, 2 / 255.0f)) << mode;
  }
}

// The layer's alpha plays the part of the opacity. For soft light in red, s = 0.3 and b = 0.7 give
// -0.4 x 0.09 + 1.4 x 0.3 = 0.384, and alpha 0.6 brings that to 0.3 + 0.084 x 0.6 = 0.3504. In
// "brighten_overlay" the green overlay is only 0.36, so the picture's 0.6 stays.
TEST_F(BlendEffects, FixedModeBlendsDrawTheirFormulasByTheLayersAlpha) {
  struct Case {
    const char* script;
    std::function<float(float, float)> formula;
  };
  const Case cases[] = {
      {"blend_add", [](float s, float b) { return std::min(s + b, 1.0f); }},
      {"blend_normal", [](float, float b) { return b; }},
      {"blend_overlay", [](float s, float b) { return s < 0.5f ? 2 * s * b : 1 - 2 * (1 - s) * (1 - b); }},
      {"blend_screen", [](float s, float b) { return 1 - (1 - s) * (1 - b); }},
      {"blend_softlight", [](float s, float b) { return (1 - 2 * b) * s * s + 2 * b * s; }},
      {"brighten_overlay",
       [](float s, float b) { return std::max(s, s < 0.5f ? 2 * s * b : 1 - 2 * (1 - s) * (1 - b)); }},
  };
  const Colour picture(0.3f, 0.6f, 0.9f), layerColour(0.7f, 0.2f, 0.5f);
  Show(SolidOf(picture));
  for (const float alpha : {1.0f, 0.6f}) {
    const tamrixcore::TexturePtr texture = PixelTexture(SolidOf(layerColour, alpha));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.script) + " alpha " + std::to_string(alpha));
      tamrixcore::PostEffectPtr blend = Effect(ScriptPath(c.script));
      blend->SetParameter("blendtex", Value(texture));
      const Colour s = picture, b = layerColour;
      const Colour full(c.formula(s.x, b.x), c.formula(s.y, b.y), c.formula(s.z, b.z));
      // Takes the alpha as the byte that SolidOf stores, so the prediction uses the same rounded
      // value as the texture.
      const float a = std::lround(alpha * 255) / 255.0f;
      EXPECT_TRUE(Near(Centre(), s + (full - s) * a, 2 / 255.0f));
      camera_->DeletePostEffect(blend);
    }
  }
}

// The scripts are attached with the highest queue first, so the expected list only comes out if
// the camera sorts by queue. Within queues 100 and 101 the attachment order must survive, which
// makes overlay come before normal and add.
TEST_F(BlendEffects, TextureBlendsWithTheirDefaultQueuesRunAddNormalOverlayThenScreenSoftLightThenBrighten) {
  const char* attached[] = {"brighten_overlay", "blend_softlight", "blend_screen",
                            "blend_overlay",    "blend_normal",    "blend_add"};
  // Keyed by address, which works because no effect is deleted before the lookup. A queued effect
  // that was not attached here would look up as an empty name and fail the comparison.
  std::map<const tamrixcore::PostEffectEntity*, std::string> names;
  for (const char* name : attached) names[Effect(ScriptPath(name)).get()] = name;
  std::vector<std::string> order;
  for (const tamrixcore::PostEffectPtr& effect : camera_->QueuedPostEffects())
    order.push_back(names[effect.get()]);
  // Equal queues keep the order of attachment.
  const std::vector<std::string> expected = {"blend_overlay",   "blend_normal", "blend_add",
                                             "blend_softlight", "blend_screen", "brighten_overlay"};
  EXPECT_EQ(order, expected);
}

// Setting the field to nil must not change the picture: the texture pushed earlier stays in the
// material. Only "blend_screen" reports the nil, and it does so on every frame.
TEST_F(BlendEffects, AClearedBlendTextureKeepsTheLastOneAndTheScreenBlendSaysSoEachFrame) {
  const Colour picture(0.2f, 0.2f, 0.2f), layerColour(0.6f, 0.4f, 0.2f);
  Show(SolidOf(picture));
  for (const char* script : {"blend_screen", "blend_normal"}) {
    SCOPED_TRACE(script);
    tamrixcore::PostEffectPtr blend = Effect(ScriptPath(script));
    blend->SetParameter("blendtex", Value(PixelTexture(SolidOf(layerColour))));
    const Colour drawn = Centre();
    // Capturing starts after the first drawing, so the count covers just the three frames below,
    // one per call of Centre.
    corelib::LogCapture log;
    blend->SetParameter("blendtex", Value());
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(Near(Centre(), drawn, 1 / 255.0f));
    EXPECT_EQ(log.Count("****self.blendtex is nil***"), std::string(script) == "blend_screen" ? 3u : 0u);
    camera_->DeletePostEffect(blend);
  }
}

// No frame is drawn between making the effect and reading the uniform, so the texture must have
// been pushed during creation.
TEST_F(BlendEffects, BrightenOverlayPushesItsTextureWhenMadeTheOthersAtTheirFirstFrame) {
  tamrixcore::PostEffectPtr brighten = Effect(ScriptPath("brighten_overlay"));
  EXPECT_TRUE(RawUniform(brighten, "TEXTURE_BLEND").has_value());
}

// A uniform overwritten on the GPU material behind the effect's back shows whether it was written.
TEST_F(BlendEffects, MaskingPushesOnlyANewTextureObject) {
  // The effect compares texture objects, not their contents. An opaque mask shows the picture
  // unchanged and a transparent one shows nothing, so the frame tells which mask the material
  // holds.
  tamrixcore::PostEffectPtr masking = Effect(ScriptPath("masking"));
  const gpu::Image opaque = SolidOf({1, 1, 1});
  const tamrixcore::TexturePtr first = PixelTexture(opaque);
  masking->SetParameter("maskingTexture", Value(first));
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "masking_opaque"));
  const tamrixcore::TexturePtr clear = PixelTexture(SolidOf({0, 0, 0}, 0));
  const gpu::TextureHandle stranger = gpu_->Resources().Texture(*clear);
  glimmora::testing::SharedDevice().SetParameter(GpuMaterial(masking), "TEXTURE_MASKING", stranger);
  // Setting the same object again must push nothing, so the transparent mask put in directly stays
  // and the frame is empty. The next texture has equal pixels but is a new object, and that alone
  // makes the effect push it.
  masking->SetParameter("maskingTexture", Value(first));
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), SolidOf({0, 0, 0}, 0), 1, "masking_same_object"));
  masking->SetParameter("maskingTexture", Value(PixelTexture(opaque)));
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "masking_opaque"));
}

TEST_F(BlendEffects, AlphaChangeWritesItsFieldsAndFadesThePicture) {
  tamrixcore::PostEffectPtr change = Effect(ScriptPath("alphachange"));
  // Both defaults are already in the material before the first frame.
  EXPECT_EQ(Uniform(change, "ALPHA_ZOOMSCALE"), 50.0f);
  EXPECT_EQ(Uniform(change, "ALPHA_ALPHAVALUE"), 0.5f);
  change->SetParameter("AlphaValue", value::Num(1));
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "alphachange_full"));
  change->SetParameter("AlphaValue", value::Num(0.5));
  change->SetParameter("AlphaXYoffsest", Value(maths::vector2(0.25f, 0.0f)));
  const gpu::Image faded = Frame();
  const auto offset = RawUniform(change, "ALPHA_XYOFFSET");
  // Stops the test before std::get, which would throw if the uniform held another type.
  ASSERT_TRUE(offset && std::holds_alternative<maths::vector2>(*offset));
  EXPECT_EQ(std::get<maths::vector2>(*offset), maths::vector2(0.25f, 0.0f));
  // Moved by a quarter of the width: the pixel at x + 16 shows what x showed, at half strength.
  for (int x = 0; x < kSize - 16; x += 7)
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(faded.at(x + 16, 0)[i], i == 3 ? 128 : picture_.at(x, 0)[i] / 2.0f, 1.5)
          << x << " channel " << i;
  change->SetParameter("AlphaXYoffsest", Value(maths::vector2(0, 0)));
  change->SetParameter("Zoomscale", value::Num(100));
  // Zooming leaves the centre in place, so the middle pixel still shows the picture's middle at
  // half strength, with a wider tolerance than the unzoomed frame gets.
  const gpu::Image zoomed = Frame();
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(zoomed.at(kSize / 2, kSize / 2)[i], picture_.at(kSize / 2, kSize / 2)[i] / 2.0f, 4) << i;
}

}  // namespace
}  // namespace glimmora::posteffect::testing
