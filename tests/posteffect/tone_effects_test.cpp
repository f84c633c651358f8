// The tone and colour effects: their published fields, the uniforms they write (read back from the
// GPU material) and the pictures they draw, each predicted from the effect's formula and the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "effect_fixture.h"
#include "platform/gpu/device.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/effect_catalogue.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::ImagesMatch;
using value::Value;

// Scalar fields such as Threshold and blendFactor hold a vector1, while adjustlevel's gamma is a
// plain number made with value::Num. The expected values must be built with the matching kind.
Value V1(float x) {
  return Value(maths::vector1{x});
}

// A uniform as four numbers (a scalar in x, missing components 0); NaN when it is not set.
maths::vector4 AsVector(const std::optional<gpu::UniformValue>& uniform) {
  const float nan = std::nanf("");
  if (!uniform) return maths::vector4(nan);
  // The alternatives are tried in turn, and a uniform of another type, such as an integer or a
  // texture, falls through to NaN like one that is not set.
  if (const float* f = std::get_if<float>(&*uniform)) return {*f, 0, 0, 0};
  if (const auto* v2 = std::get_if<maths::vector2>(&*uniform)) return {v2->x, v2->y, 0, 0};
  if (const auto* v3 = std::get_if<maths::vector3>(&*uniform)) return {v3->x, v3->y, v3->z, 0};
  if (const auto* v4 = std::get_if<maths::vector4>(&*uniform)) return *v4;
  return maths::vector4(nan);
}

::testing::AssertionResult Near(maths::vector4 actual, maths::vector4 expected, float tolerance) {
  // The test is written as not (difference <= tolerance) because a comparison with NaN is false:
  // an unset uniform then fails here, whereas difference > tolerance would let it pass. A
  // tolerance of 0 asks for exact equality.
  for (int i = 0; i < 4; ++i)
    if (!(std::abs(actual[i] - expected[i]) <= tolerance))
      return ::testing::AssertionFailure()
             << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") is not ("
             << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
  return ::testing::AssertionSuccess();
}

// Reads and writes uniforms directly on the effect's GPU material, so a test can compare what the
// effect wrote with what its field says, or plant a value and see whether the effect overwrites
// it.
class ToneEffects : public EffectTest {
 protected:
  // Goes through AsVector, so a name the material has no value for comes back as NaN and fails in
  // Near.
  maths::vector4 Uniform(const tamrixcore::PostEffectPtr& effect, std::string_view name) {
    return AsVector(glimmora::testing::SharedDevice().GetParameter(GpuMaterial(effect), name));
  }
  // Bypasses the effect's fields, so the effect has no sign that the uniform has changed.
  void SetUniform(const tamrixcore::PostEffectPtr& effect, std::string_view name,
                  const gpu::UniformValue& value) {
    glimmora::testing::SharedDevice().SetParameter(GpuMaterial(effect), name, value);
  }
};

// The picture mapped pixel by pixel (colours in 0..1); alpha kept.
gpu::Image Mapped(const gpu::Image& picture, const std::function<maths::vector3(maths::vector3)>& map) {
  // Starting from a copy carries over the size and the alpha; the loop rewrites the three colour
  // bytes.
  gpu::Image out = picture;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      uint8_t* p = out.at(x, y);
      const maths::vector3 c = map({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
      // Clamped before rounding, as a byte target does it: a channel of 230 brightened by 1.25
      // gives 1.127, which is stored as 255 and does not wrap round.
      for (int i = 0; i < 3; ++i)
        p[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    }
  return out;
}

// The weights add up to 1, so white has luminance 1 and a grey has its own level. That lets a
// threshold in 0..255 be compared with the result times 255.
float Luminance(maths::vector3 c) {
  return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
}

TEST_F(ToneEffects, EachEffectPublishesItsFieldsWithTheirKindsAndDefaultsAndAnswersItsQueue) {
  // The fields stand in the order of registration, because their names are compared as a list.
  struct Case {
    const char* name;
    int queue;
    std::vector<std::pair<std::string, Value>> fields;
  };
  const maths::vector2 levels(0, 255);
  // An empty field list means that the effect must publish no fields at all, not that its fields
  // go unchecked.
  const Case cases[] = {
      {"adjustlevel", 100, {{"input", Value(levels)}, {"gamma", value::Num(1)}, {"output", Value(levels)}}},
      {"brighten_scale", 100, {{"BrightenScale", V1(0)}}},
      {"brightnessmap", 100, {}},
      {"color_change",
       310,
       {{"region", V1(1)},
        {"replaceMode", V1(1)},
        {"softenThreshold", V1(0.3f)},
        {"sourceColor", Value(maths::vector4(0.96f, 0.99f, 0.97f, 1))},
        {"targetColor", Value(maths::vector4(1, 0, 0, 1))},
        {"huv", V1(0.1f)},
        {"saturation", V1(0.5f)},
        {"lightness", V1(0.5f)},
        {"showMask", value::Bool(false)}}},
      {"gamma_correction", 312, {}},
      {"hsladj", 100, {{"hueAdj", V1(0)}, {"satAdj", V1(0)}, {"lumAdj", V1(0)}}},
      {"imagematting", 310, {{"RGBMat", Value(maths::vector3(1, 1, 0))}}},
      {"invert", 100, {{"blendFactor", V1(100)}}},
      {"invert_alpha", 100, {{"blendFactor", V1(100)}}},
      {"threshold", 100, {{"Threshold", V1(128)}}},
      {"threshold_alpha", 100, {{"Threshold", V1(128)}}},
      {"tonemappingACES",
       1000,
       {{"A", V1(278.5085f)},
        {"B", V1(10.77772f)},
        {"C", V1(293.6045f)},
        {"D", V1(88.7122f)},
        {"E", V1(80.6889f)}}},
      {"tunes",
       100,
       {{"colorDark", Value(maths::vector3(255, 0, 0))},
        {"colorMiddle", Value(maths::vector3(0, 255, 0))},
        {"colorLight", Value(maths::vector3(0, 0, 255))},
        {"blendFactor", V1(100)}}},
      {"tunes_alpha",
       100,
       {{"colorDark", Value(maths::vector3(255, 0, 0))},
        {"colorMiddle", Value(maths::vector3(0, 255, 0))},
        {"colorLight", Value(maths::vector3(0, 0, 255))},
        {"blendFactor", V1(100)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.name));
    EXPECT_EQ(effect->Queue(), c.queue);
    // The queue can also be read as a parameter, yet it is not part of the list of registered
    // names compared below.
    EXPECT_EQ(effect->GetParameter("Queue"), value::Int(c.queue));
    std::vector<std::string> names;
    for (const auto& [name, value] : c.fields) {
      names.push_back(name);
      EXPECT_EQ(effect->GetParameter(name), value) << name;
    }
    // Compares the whole list, so an extra field, a lost one or a changed order fails. The aliases
    // that tunes answers to are not listed either.
    EXPECT_EQ(effect->RegisteredParameters(), names);
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(ToneEffects, ColorChangeOffersItsFieldsThroughTheirEditorControls) {
  tamrixcore::PostEffectPtr change = Effect(ScriptPath("color_change"));
  // A hint that is not a table gives an empty Value, so a field without one fails the comparison
  // instead of dereferencing null.
  auto type = [&](const char* name) {
    const value::Table* hint = change->GetParameterHint(name).tablePointer();
    return hint ? hint->rawget("uiType") : Value();
  };
  EXPECT_EQ(type("region"), Value("Combo"));
  // A Combo's "value" entry is a table from the label shown to the number stored in the field.
  EXPECT_EQ(change->GetParameterHint("region").tablePointer()->rawget("value").asTable()->rawget("Global"),
            value::Num(1));
  EXPECT_EQ(type("replaceMode"), Value("Combo"));
  const value::TablePtr modes =
      change->GetParameterHint("replaceMode").tablePointer()->rawget("value").asTable();
  // The lookups below go through this pointer, so the test stops here if the hint holds no table.
  ASSERT_TRUE(modes);
  EXPECT_EQ(modes->rawget("Huv"), value::Num(1));
  EXPECT_EQ(modes->rawget("Huv_Lightness"), value::Num(2));
  EXPECT_EQ(modes->rawget("Huv_Saturation"), value::Num(3));
  EXPECT_EQ(modes->rawget("Huv_Lightness_Saturation"), value::Num(4));
  for (const char* name : {"sourceColor", "targetColor"})
    EXPECT_EQ(type(name), Value("ColorSelector")) << name;
  for (const char* name : {"softenThreshold", "huv", "saturation", "lightness"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(type(name), Value("DragFloatMinMax"));
    EXPECT_EQ(change->GetParameterHint(name).tablePointer()->rawget("min"), value::Num(0));
    EXPECT_EQ(change->GetParameterHint(name).tablePointer()->rawget("max"), value::Num(1));
  }
  EXPECT_TRUE(change->GetParameterHint("showMask").isAbsent());
}

TEST_F(ToneEffects, FieldsBecomeUniformsInTheirMaterialsUnits) {
  // Sets one field, draws a frame and compares one uniform. Components that the uniform does not
  // have are expected as 0, as AsVector fills them.
  struct Case {
    const char* script;
    const char* field;
    Value value;
    const char* uniform;
    maths::vector4 expected;
  };
  // _Input packs low level, gamma and high level into x, y and z. Equal levels of 128 move the low
  // one to 127.999 so the range is not zero, and a gamma of 0 is raised to 0.001. Hue drops whole
  // turns but keeps its sign: 400 becomes 40 / 360, and -30 stays -30 / 360. Percentages are
  // divided by 100, and Threshold and the tunes colours by 255, with Threshold held to 0..1.
  const Case cases[] = {
      {"adjustlevel", "input", Value(maths::vector2(128, 128)), "_Input", {127.999f, 1, 128, 0}},
      {"adjustlevel", "input", Value(maths::vector2(20, 200)), "_Input", {20, 1, 200, 0}},
      {"adjustlevel", "gamma", value::Num(0), "_Input", {0, 0.001f, 255, 0}},
      {"adjustlevel", "gamma", value::Num(2.2), "_Input", {0, 2.2f, 255, 0}},
      {"adjustlevel", "output", Value(maths::vector2(10, 128)), "_Output", {10, 128, 0, 0}},
      {"hsladj", "hueAdj", V1(400), "HSLADJ_HUE", {40 / 360.0f, 0, 0, 0}},
      {"hsladj", "hueAdj", V1(-30), "HSLADJ_HUE", {-30 / 360.0f, 0, 0, 0}},
      {"hsladj", "hueAdj", V1(360), "HSLADJ_HUE", {0, 0, 0, 0}},
      {"hsladj", "satAdj", V1(-40), "HSLADJ_SAT", {-0.4f, 0, 0, 0}},
      {"hsladj", "lumAdj", V1(15), "HSLADJ_LUM", {0.15f, 0, 0, 0}},
      {"threshold", "Threshold", V1(128), "_Threshold", {128 / 255.0f, 0, 0, 0}},
      {"threshold", "Threshold", V1(300), "_Threshold", {1, 0, 0, 0}},
      {"threshold", "Threshold", V1(-5), "_Threshold", {0, 0, 0, 0}},
      {"brighten_scale", "BrightenScale", V1(25), "BRIGHTEN_SCALE", {0.25f, 0, 0, 0}},
      {"invert", "blendFactor", V1(50), "BLEND_FACTOR", {0.5f, 0, 0, 0}},
      {"tunes", "blendFactor", V1(50), "BLEND_FACTOR", {0.5f, 0, 0, 0}},
      {"tunes", "colorMiddle", Value(maths::vector3(51, 102, 255)), "COLOR_MIDDLE", {0.2f, 0.4f, 1, 0}},
      {"tonemappingACES", "C", V1(2.43f), "_C", {2.43f, 0, 0, 0}},
      {"imagematting", "RGBMat", Value(maths::vector3(0, 0.5f, 1)), "RGB_MAT", {0, 0.5f, 1, 0}},
      {"color_change",
       "sourceColor",
       Value(maths::vector4(0.1f, 0.2f, 0.3f, 0.4f)),
       "SOURCE_COLOR",
       {0.1f, 0.2f, 0.3f, 0}},
      {"color_change", "softenThreshold", V1(0.7f), "THRESHOLD", {0.7f, 0, 0, 0}},
      {"color_change", "replaceMode", V1(3), "REPLACE_MODE", {3, 0, 0, 0}},
      {"color_change", "huv", V1(0.25f), "HUV", {0.25f, 0, 0, 0}},
      {"color_change", "showMask", value::Bool(true), "SHOW_MASK", {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + c.field);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.script));
    effect->SetParameter(c.field, c.value);
    // A changed field reaches the material when the effect is processed, so a frame has to be
    // drawn before the uniform is read.
    Frame();
    // The tolerance of 1e-4 is smaller than the 0.001 by which equal input levels and a zero gamma
    // are nudged, so those rows cannot pass without the adjustment.
    EXPECT_TRUE(Near(Uniform(effect, c.uniform), c.expected, 1e-4f));
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(ToneEffects, DefaultsReachTheMaterialsWhenTheEffectIsCreated) {
  tamrixcore::PostEffectPtr change = Effect(ScriptPath("color_change"));
  // No frame has been drawn yet in this test, so a value read here was written while the effect
  // was being created.
  EXPECT_TRUE(Near(Uniform(change, "TARGETSIZE"), {kSize, kSize, 0, 0}, 0));
  EXPECT_TRUE(Near(Uniform(change, "TARGET_COLOR"), {1, 0, 0, 0}, 0));
  EXPECT_TRUE(Near(Uniform(change, "SHOW_MASK"), {0, 0, 0, 0}, 0));
  tamrixcore::PostEffectPtr tunes = Effect(ScriptPath("tunes"));
  // The default colorDark of 255, 0, 0 is divided by 255, and the default blendFactor of 100 by
  // 100.
  EXPECT_TRUE(Near(Uniform(tunes, "COLOR_DARK"), {1, 0, 0, 0}, 1e-6f));
  EXPECT_TRUE(Near(Uniform(tunes, "BLEND_FACTOR"), {1, 0, 0, 0}, 1e-6f));
  tamrixcore::PostEffectPtr levels = Effect(ScriptPath("adjustlevel"));
  EXPECT_TRUE(Near(Uniform(levels, "_Input"), {0, 1, 255, 0}, 0));
}

// A uniform overwritten on the GPU material behind the effect's back shows whether it was written.
TEST_F(ToneEffects, InvertWritesItsFactorOnlyWhenTheFieldChanges) {
  tamrixcore::PostEffectPtr invert = Effect(ScriptPath("invert"));
  EXPECT_TRUE(Near(Uniform(invert, "BLEND_FACTOR"), {1, 0, 0, 0}, 0)) << "written at the end of Initialize";
  // 0.77 matches neither the default factor of 1 nor the 0.5 set later, so finding it again after
  // a frame proves that the effect did not write.
  SetUniform(invert, "BLEND_FACTOR", 0.77f);
  Frame();
  EXPECT_TRUE(Near(Uniform(invert, "BLEND_FACTOR"), {0.77f, 0, 0, 0}, 0)) << "no change, no write";
  invert->SetParameter("blendFactor", V1(50));
  Frame();
  EXPECT_TRUE(Near(Uniform(invert, "BLEND_FACTOR"), {0.5f, 0, 0, 0}, 0));
  SetUniform(invert, "BLEND_FACTOR", 0.77f);
  invert->SetParameter("blendFactor", V1(50));  // a new value object of the same value
  Frame();
  // The planted 0.77 survives, so a change is judged by value: assigning an equal 50 again does
  // not count as one.
  EXPECT_TRUE(Near(Uniform(invert, "BLEND_FACTOR"), {0.77f, 0, 0, 0}, 0));
}

TEST_F(ToneEffects, TunesWritesEachChangedFieldAndItsAliasWinsInTheSameFrame) {
  tamrixcore::PostEffectPtr tunes = Effect(ScriptPath("tunes"));
  // An alias that has not been set answers with the default of the field it stands for.
  EXPECT_EQ(tunes->GetParameter("TUNES_COLOR_DARK"), Value(maths::vector3(255, 0, 0)));
  EXPECT_EQ(tunes->GetParameter("TUNES_ORIGIN_PERCENTAGE"), V1(100));
  Frame();

  tunes->SetParameter("TUNES_COLOR_DARK", Value(maths::vector3(255, 255, 255)));
  Frame();
  EXPECT_TRUE(Near(Uniform(tunes, "COLOR_DARK"), {1, 1, 1, 0}, 1e-6f)) << "the alias alone";

  // Both names change before one frame, with different colours, so the uniform shows which one was
  // applied last: blue from the field or green from the alias.
  tunes->SetParameter("colorDark", Value(maths::vector3(0, 0, 255)));
  tunes->SetParameter("TUNES_COLOR_DARK", Value(maths::vector3(0, 255, 0)));
  Frame();
  EXPECT_TRUE(Near(Uniform(tunes, "COLOR_DARK"), {0, 1, 0, 0}, 1e-6f)) << "both: the alias wins";

  // The alias set earlier must not keep hiding the field: when just the field changes, its value
  // gets through, 51 / 255 = 0.2.
  tunes->SetParameter("colorDark", Value(maths::vector3(51, 51, 51)));
  Frame();
  EXPECT_TRUE(Near(Uniform(tunes, "COLOR_DARK"), {0.2f, 0.2f, 0.2f, 0}, 1e-6f)) << "the field alone";

  tunes->SetParameter("TUNES_ORIGIN_PERCENTAGE", V1(25));
  Frame();
  EXPECT_TRUE(Near(Uniform(tunes, "BLEND_FACTOR"), {0.25f, 0, 0, 0}, 1e-6f));
  // A planted value again: colorLight has not been touched, so the next frame must leave this one
  // in place.
  SetUniform(tunes, "COLOR_LIGHT", maths::vector3(0.5f));
  Frame();
  EXPECT_TRUE(Near(Uniform(tunes, "COLOR_LIGHT"), {0.5f, 0.5f, 0.5f, 0}, 0))
      << "unchanged fields are not written";
}

TEST_F(ToneEffects, ColorChangeFollowsTheRenderSizeAndItsRegionReachesNothing) {
  // This effect goes on a camera that draws into the output, whose size follows the framework's
  // resolution, and is therefore created by hand.
  tamrixcore::CameraPtr output = glimmora::testing::OrthoCamera(scene_, "output", 1);
  tamrixcore::PostEffectPtr change = output->CreatePostEffect();
  change->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(ScriptPath("color_change")));
  ASSERT_TRUE(change->CreateResource());
  Frame();
  EXPECT_TRUE(Near(Uniform(change, "TARGETSIZE"), {kSize, kSize, 0, 0}, 0));
  // Width and height differ, so swapped components in TARGETSIZE would show.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({96, 80}));
  Frame();
  EXPECT_TRUE(Near(Uniform(change, "TARGETSIZE"), {96, 80, 0, 0}, 0));

  const char* uniforms[] = {"THRESHOLD",  "SOURCE_COLOR", "TARGET_COLOR", "REPLACE_MODE", "HUV",
                            "SATURATION", "LIGHTNESS",    "SHOW_MASK",    "TARGETSIZE"};
  std::vector<maths::vector4> before;
  // Taken after the resize has settled, so that region is the one thing that changes between the
  // two readings.
  for (const char* name : uniforms) before.push_back(Uniform(change, name));
  const gpu::Image picture = Frame();
  change->SetParameter("region", V1(2));
  const gpu::Image after = Frame();
  // Near fails on NaN, so with the tolerance of 0 this shows both that the uniforms are set and
  // that they did not move.
  for (size_t i = 0; i < std::size(uniforms); ++i)
    EXPECT_TRUE(Near(Uniform(change, uniforms[i]), before[i], 0));
  // The same effect draws the same input twice, so not even one level of difference is allowed.
  EXPECT_TRUE(ImagesMatch(after, picture, 0, "color_change_region"));
}

TEST_F(ToneEffects, InvertAtFullStrengthInvertsAndAtNoneKeepsTheFrame) {
  tamrixcore::PostEffectPtr invert = Effect(ScriptPath("invert"));
  EXPECT_TRUE(ImagesMatch(Frame(), Mapped(picture_, [](maths::vector3 c) { return maths::vector3(1) - c; }),
                          1, "invert_full"));
  invert->SetParameter("blendFactor", V1(0));
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 1, "invert_none"));
  invert->SetParameter("blendFactor", V1(50));
  // Halfway between c and 1 - c is 0.5 whatever c is, so the whole picture must turn to the same
  // grey.
  EXPECT_TRUE(ImagesMatch(Frame(), Mapped(picture_, [](maths::vector3) { return maths::vector3(0.5f); }), 1,
                          "invert_half"));
}

TEST_F(ToneEffects, ThresholdGivesOnlyBlackAndWhiteSplitAtTheLevel) {
  for (float level : {64.0f, 128.0f, 200.0f}) {
    SCOPED_TRACE(level);
    tamrixcore::PostEffectPtr threshold = Effect(ScriptPath("threshold"));
    threshold->SetParameter("Threshold", V1(level));
    const gpu::Image frame = Frame();
    int checked = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const uint8_t* in = picture_.at(x, y);
        const uint8_t* out = frame.at(x, y);
        // Stops at the first pixel that is neither black nor white, or whose channels differ,
        // since the split below looks at red alone.
        ASSERT_TRUE((out[0] == 0 || out[0] == 255) && out[1] == out[0] && out[2] == out[0]);
        // Brought back to 0..255 so that it can be compared with the level as the field takes it.
        const float l = Luminance({in[0] / 255.0f, in[1] / 255.0f, in[2] / 255.0f}) * 255.0f;
        if (std::abs(l - level) < 1.0f) continue;  // too close to call
        EXPECT_EQ(out[0], l > level ? 255 : 0) << x << ", " << y;
        ++checked;
      }
    // Guards against a picture whose luminances mostly lie within one level of the threshold,
    // which would skip the comparisons and leave the test with little to say.
    EXPECT_GT(checked, kSize * kSize / 2);
    camera_->DeletePostEffect(threshold);
  }
}

TEST_F(ToneEffects, HslAdjustTurnsHuesAndOffsetsLightness) {
  // Pure red has hue 0, full saturation and lightness 0.5, which makes the results below easy to
  // predict.
  Show(glimmora::testing::Solid(kSize, kSize, 255, 0, 0));
  tamrixcore::PostEffectPtr hsl = Effect(ScriptPath("hsladj"));
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 1, "hsladj_none"));
  hsl->SetParameter("hueAdj", V1(120));
  EXPECT_TRUE(ImagesMatch(Frame(), glimmora::testing::Solid(kSize, kSize, 0, 255, 0), 1, "hsladj_green"));
  // A negative turn must wrap: a third of a turn back from red is blue, at 240 degrees.
  hsl->SetParameter("hueAdj", V1(-120));
  EXPECT_TRUE(ImagesMatch(Frame(), glimmora::testing::Solid(kSize, kSize, 0, 0, 255), 1, "hsladj_blue"));
  // The adjustments add up, so the previous one is put back to 0 before the next is tried.
  hsl->SetParameter("hueAdj", V1(0));
  hsl->SetParameter("satAdj", V1(-100));
  // Without saturation just the lightness of 0.5 is left, which is 128 in bytes.
  EXPECT_TRUE(ImagesMatch(Frame(), glimmora::testing::Solid(kSize, kSize, 128, 128, 128), 1, "hsladj_grey"));
  hsl->SetParameter("satAdj", V1(0));
  hsl->SetParameter("lumAdj", V1(50));
  // Lightness 0.5 plus 0.5 is 1, which is white whatever the hue.
  EXPECT_TRUE(ImagesMatch(Frame(), glimmora::testing::Solid(kSize, kSize, 255, 255, 255), 1, "hsladj_white"));
}

TEST_F(ToneEffects, AdjustLevelMapsInputLevelsThroughGammaToOutputLevels) {
  tamrixcore::PostEffectPtr levels = Effect(ScriptPath("adjustlevel"));
  // The default levels and a gamma of 1 must leave the picture as it is.
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 1, "levels_default"));
  levels->SetParameter("output", Value(maths::vector2(0, 128)));
  // The output range 0..128 scales a channel by 128 / 255, so 200 becomes 100.
  EXPECT_TRUE(ImagesMatch(Frame(), Mapped(picture_, [](maths::vector3 c) { return c * (128 / 255.0f); }), 1,
                          "levels_half"));
  // Restores the full output range first, so that the next picture shows just the input levels and
  // the gamma.
  levels->SetParameter("output", Value(maths::vector2(0, 255)));
  levels->SetParameter("input", Value(maths::vector2(51, 204)));
  levels->SetParameter("gamma", value::Num(2.0));
  const auto expected = [](maths::vector3 c) {
    maths::vector3 out;
    // Input levels 51..204 span 153 steps, and gamma 2 means the power 1 / 2. A channel of 102
    // gives 51 / 153 = 1/3, whose root is 0.577, or about 147. Channels below 51 become 0 and
    // those above 204 become 255; without the clamp the former would take the root of a negative
    // number.
    for (int i = 0; i < 3; ++i) out[i] = std::pow(std::clamp((c[i] * 255 - 51) / 153.0f, 0.0f, 1.0f), 0.5f);
    return out;
  };
  EXPECT_TRUE(ImagesMatch(Frame(), Mapped(picture_, expected), 2, "levels_gamma"));
}

TEST_F(ToneEffects, ToneMappingKeepsTheOrderOfBrightness) {
  gpu::Image ramp = gpu::MakeImage(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t* p = ramp.at(x, y);
      // Four levels per column keep the ramp strictly rising; the product fits a byte as long as x
      // is at most 63.
      p[0] = p[1] = p[2] = static_cast<uint8_t>(x * 4);
      p[3] = 255;
    }
  Show(ramp);
  Effect(ScriptPath("tonemappingACES"));
  const gpu::Image frame = Frame();
  // The same quotient the effect is expected to draw, with its default fields A to E. It is 0 at
  // black and about 0.625 at white, so full white comes out near 159 and not at 255.
  const auto curve = [](float x) {
    return x * (278.5085f * x + 10.77772f) / (x * (293.6045f * x + 88.7122f) + 80.6889f);
  };
  for (int x = 1; x < kSize; ++x) {
    // On whole levels, greater than the neighbour less one means not darker than the neighbour.
    // Equal neighbours are allowed, because close inputs can round to the same byte.
    EXPECT_GT(frame.at(x, 5)[0], frame.at(x - 1, 5)[0] - 1) << x;
    EXPECT_NEAR(frame.at(x, 5)[0], curve(x * 4 / 255.0f) * 255.0f, 1.5) << x;
  }
  // Not getting darker would also hold for a flat picture, so the bright end has to stand well
  // clear of the first quarter.
  EXPECT_GT(frame.at(kSize - 1, 5)[0], frame.at(kSize / 4, 5)[0] + 50);
}

TEST_F(ToneEffects, TheFixedMappingsAndTheSimpleAdjustmentsDrawTheirFormulas) {
  // map predicts the output colour from the input colour, both in 0..1. An empty field leaves the
  // effect on its defaults.
  struct Case {
    const char* script;
    const char* field;
    Value value;
    std::function<maths::vector3(maths::vector3)> map;
  };
  const auto luminanceTones = [](maths::vector3 dark, maths::vector3 middle, maths::vector3 light,
                                 float mix) {
    // The parameters are captured by copy because the returned function is called long after this
    // one has ended.
    return [=](maths::vector3 c) {
      const float l = Luminance(c);
      // Two straight blends that meet at middle: luminance 0.25 lies halfway from dark to middle,
      // 0.5 is middle from either side, and 0.75 lies halfway from middle to light.
      const maths::vector3 toned =
          l < 0.5f ? dark + (middle - dark) * (l * 2) : middle + (light - middle) * (l * 2 - 1);
      // A mix of 1 gives the toned colour alone, and 0.5 the average of it and the input.
      return c + (toned - c) * mix;
    };
  };
  const Case cases[] = {
      {"brighten_scale", "BrightenScale", V1(25), [](maths::vector3 c) { return c * 1.25f; }},
      {"brightnessmap",
       "",
       {},
       [](maths::vector3 c) {
         const maths::vector3 d = maths::vector3(1) - c;
         // Squares the distance from white, which lifts the mid tones and keeps both ends: 0.5
         // becomes 0.75, while 0 and 1 stay.
         return maths::vector3(1) - d * d;
       }},
      {"gamma_correction",
       "",
       {},
       [](maths::vector3 c) {
         // Raises the mid tones by the usual encoding power: 0.5 becomes about 0.73.
         return maths::vector3(std::pow(c.x, 1 / 2.2f), std::pow(c.y, 1 / 2.2f), std::pow(c.z, 1 / 2.2f));
       }},
      {"tunes", "", {}, luminanceTones({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1)},
      {"tunes", "blendFactor", V1(50), luminanceTones({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.script));
    // Looks at the first character, so an empty name skips the call and the absent value beside it
    // is never written.
    if (*c.field) effect->SetParameter(c.field, c.value);
    EXPECT_TRUE(ImagesMatch(Frame(), Mapped(picture_, c.map), 2, c.script));
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(ToneEffects, ImageMattingKeepsTheColourAndWritesTheWeightedMatteIntoAlpha) {
  tamrixcore::PostEffectPtr matting = Effect(ScriptPath("imagematting"));
  // The same effect takes both sets of weights, so the second round also shows that a new value
  // replaces the old. The first adds red and green, and the second takes half of blue.
  for (const maths::vector3 weights : {maths::vector3(1, 1, 0), maths::vector3(0, 0, 0.5f)}) {
    matting->SetParameter("RGBMat", Value(weights));
    const gpu::Image frame = Frame();
    // Steps of 7 and 5 check a scattered sample of the picture instead of every pixel.
    for (int y = 0; y < kSize; y += 7)
      for (int x = 0; x < kSize; x += 5) {
        const uint8_t* in = picture_.at(x, y);
        const uint8_t* out = frame.at(x, y);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], in[i], 1);
        const float matte = (in[0] * weights.x + in[1] * weights.y + in[2] * weights.z) / 255.0f;
        // The sum can pass 1 and is clamped: red 200 and green 100 with weights 1, 1, 0 give 300 /
        // 255, so alpha is 255.
        EXPECT_NEAR(out[3], std::clamp(matte, 0.0f, 1.0f) * 255.0f, 1.5) << x << ", " << y;
      }
  }
}

TEST_F(ToneEffects, ColorChangeReplacesColoursNearTheSourceAndShowsItsMask) {
  gpu::Image halves = glimmora::testing::Solid(kSize, kSize, 0, 0, 255);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize / 2; ++x) {
      uint8_t* p = halves.at(x, y);
      // Green is already 0 in the blue picture, so changing these two channels is enough to make
      // red.
      p[0] = 255, p[2] = 0;
    }
  Show(halves);  // red on the left, blue on the right
  tamrixcore::PostEffectPtr change = Effect(ScriptPath("color_change"));
  change->SetParameter("sourceColor", Value(maths::vector4(1, 0, 0, 1)));
  change->SetParameter("targetColor", Value(maths::vector4(0, 1, 0, 1)));
  // Starts as a copy of the input, so the blue half is expected back unchanged while the red half
  // turns green.
  gpu::Image expected = halves;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize / 2; ++x) expected.at(x, y)[0] = 0, expected.at(x, y)[1] = 255;
  EXPECT_TRUE(ImagesMatch(Frame(), expected, 1, "color_change_red_to_green"));

  change->SetParameter("showMask", value::Bool(true));
  // The mask is white where the source colour was matched and black elsewhere, whatever the target
  // colour is.
  gpu::Image mask = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize / 2; ++x) std::fill_n(mask.at(x, y), 3, 255);
  EXPECT_TRUE(ImagesMatch(Frame(), mask, 1, "color_change_mask"));
}

TEST_F(ToneEffects, EachVariantDrawsWithThePicturesAlphaAtItsBasesQueue) {
  // An alpha of 128 tells an effect that keeps the picture's alpha from one that writes 255.
  Show(glimmora::testing::Solid(kSize, kSize, 200, 100, 50, 128));
  struct Case {
    const char* base;
    const char* variant;
  };
  for (const Case& c :
       {Case{"invert", "invert_alpha"}, Case{"threshold", "threshold_alpha"}, Case{"tunes", "tunes_alpha"}}) {
    SCOPED_TRACE(c.variant);
    tamrixcore::PostEffectPtr base = Effect(ScriptPath(c.base));
    // POST_EFFECT_ALPHA is 1 on the base, which draws opaque, and 0 on the variant, which carries
    // the picture's alpha through.
    EXPECT_TRUE(Near(Uniform(base, "POST_EFFECT_ALPHA"), {1, 0, 0, 0}, 0));
    const gpu::Image opaque = Frame();
    EXPECT_EQ(opaque.at(10, 10)[3], 255);
    // Taken off the camera before the variant is created, so that the next frame shows the variant
    // alone and not one effect drawn on top of the other.
    camera_->DeletePostEffect(base);

    tamrixcore::PostEffectPtr variant = Effect(ScriptPath(c.variant));
    // The base has left the camera by now, but the pointer held here still answers for its queue.
    EXPECT_EQ(variant->Queue(), base->Queue());
    EXPECT_TRUE(Near(Uniform(variant, "POST_EFFECT_ALPHA"), {0, 0, 0, 0}, 0));
    const gpu::Image carried = Frame();
    EXPECT_NEAR(carried.at(10, 10)[3], 128, 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(carried.at(10, 10)[i], opaque.at(10, 10)[i], 1) << "same colour";
    camera_->DeletePostEffect(variant);
  }
}

TEST_F(ToneEffects, AValueOfTheWrongKindIsKeptAndTheEffectDrawsOnItsLastGoodValue) {
  // expected is the uniform for the field's default, because no other valid value has been set
  // before the wrong one.
  struct Case {
    const char* script;
    const char* field;
    const char* uniform;
    maths::vector4 expected;
  };
  const Case cases[] = {
      {"adjustlevel", "input", "_Input", {0, 1, 255, 0}},
      {"adjustlevel", "gamma", "_Input", {0, 1, 255, 0}},
      {"invert", "blendFactor", "BLEND_FACTOR", {1, 0, 0, 0}},
      {"threshold", "Threshold", "_Threshold", {128 / 255.0f, 0, 0, 0}},
      {"tunes", "colorDark", "COLOR_DARK", {1, 0, 0, 0}},
      {"tunes", "TUNES_ORIGIN_PERCENTAGE", "BLEND_FACTOR", {1, 0, 0, 0}},
      {"color_change", "showMask", "SHOW_MASK", {0, 0, 0, 0}},
      {"color_change", "sourceColor", "SOURCE_COLOR", {0.96f, 0.99f, 0.97f, 0}},
      {"hsladj", "hueAdj", "HSLADJ_HUE", {0, 0, 0, 0}},
      {"imagematting", "RGBMat", "RGB_MAT", {1, 1, 0, 0}},
      {"tonemappingACES", "A", "_A", {278.5085f, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + c.field);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.script));
    effect->SetParameter(c.field, Value("not a number"));
    // The field itself gives back the string: a wrong kind is not refused when it is set, but
    // passed over when the uniforms are written.
    EXPECT_EQ(effect->GetParameter(c.field), Value("not a number")) << "kept as written";
    const gpu::Image frame = Frame();
    EXPECT_EQ(frame.width, kSize);
    // Read after the frame, when the effect has had its chance to apply the string, so an
    // unchanged uniform means that the value was ignored.
    EXPECT_TRUE(Near(Uniform(effect, c.uniform), c.expected, 1e-4f));
    camera_->DeletePostEffect(effect);
  }
}

}  // namespace
}  // namespace glimmora::posteffect::testing
