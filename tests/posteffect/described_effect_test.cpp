// An effect described as data: a descriptor of the field kinds the library's own descriptors use
// least (a switch, a plain number, a four-component colour through a conversion, a constant, a
// uniform written by name and one written only on change), over the colour-change material, whose
// uniforms are read back from the GPU material.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "effect_fixture.h"
#include "platform/gpu/device.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/engine.h"
#include "posteffect/described_effect.h"
#include "posteffect/effect_catalogue.h"
#include "testing/gpu_device.h"

namespace glimmora::posteffect::testing {
namespace {

using value::Value;

// Drops the alpha of a four-component colour. The conversion applies to the uniform alone: the
// published field keeps all four components, while the material receives three, so {0.1, 0.2, 0.3,
// 1.0} is written as {0.1, 0.2, 0.3}.
maths::vector3 Rgb(maths::vector4 colour) {
  return {colour.x, colour.y, colour.z};
}

// The type of each initial value fixes the kind of its field: bool, number, four-component vector
// or vector1. The HUV entry names no field, so it stays the constant 0.75 and scripts cannot reach
// it. The number in the layout is the queue, which the tests read back as 205.
const OnePassDescriptor kProbe{
    .layout = {"comm:documents/material/color_change.material", 205},
    .uniforms = {{{"SHOW_MASK", false, "probeSwitch"},
                  {"THRESHOLD", 0.25f, "probeNumber"},
                  {"SOURCE_COLOR", maths::vector4{0.1f, 0.2f, 0.3f, 1.0f}, "probeColour", Through<Rgb>},
                  {"HUV", 0.75f},
                  {.uniform = "SATURATION",
                   .initial = maths::vector1{0.4f},
                   .field = "probeByName",
                   .byName = true}}},
};

// Kept apart from the probe above so that its one uniform, with its whenChanged rule, can be
// watched without other writes to the material.
const OnePassDescriptor kChangeOnly{
    .layout = {"comm:documents/material/color_change.material", 100},
    .uniforms = {{{.uniform = "LIGHTNESS",
                   .initial = maths::vector1{0.5f},
                   .field = "probeChanged",
                   .whenChanged = true}}},
};

class DescribedEffects : public EffectTest {
 protected:
  // Registers both descriptors under the names the tests pass to ScriptPath, so it has to happen
  // before a test creates either effect.
  void SetUp() override {
    EffectTest::SetUp();
    EffectRegistrar effects(runtime::Current().Get<gpu_engine::PostEffectCatalogue>(),
                            engine_.GetMaterialSystem());
    effects.Add<DescribedEffect>("described_probe", kProbe);
    effects.Add<DescribedEffect>("described_change_only", kChangeOnly);
  }
  // The uniform's components (a scalar in x); NaN when it is not set.
  maths::vector3 Uniform(const tamrixcore::PostEffectPtr& effect, std::string_view name) {
    const std::optional<gpu::UniformValue> uniform =
        glimmora::testing::SharedDevice().GetParameter(GpuMaterial(effect), name);
    // NaN equals nothing, not even itself, so a uniform that is unset or of a type not handled
    // here fails an EXPECT_EQ whatever value the test expects.
    if (!uniform) return maths::vector3(std::nanf(""));
    if (const float* f = std::get_if<float>(&*uniform)) return {*f, 0, 0};
    if (const auto* v3 = std::get_if<maths::vector3>(&*uniform)) return *v3;
    return maths::vector3(std::nanf(""));
  }
};

TEST_F(DescribedEffects, PublishesEachFieldInItsKindAndWritesTheDefaultsAndTheConstants) {
  tamrixcore::PostEffectPtr probe = Effect(ScriptPath("described_probe"));
  EXPECT_EQ(probe->GetParameter("Queue"), value::Int(205));
  EXPECT_EQ(probe->GetParameter("probeSwitch"), value::Bool(false));
  EXPECT_EQ(probe->GetParameter("probeNumber"), value::Num(0.25f));
  EXPECT_EQ(probe->GetParameter("probeColour"), Value(maths::vector4{0.1f, 0.2f, 0.3f, 1.0f}));
  EXPECT_EQ(probe->GetParameter("probeByName"), Value(maths::vector1{0.4f}));
  EXPECT_TRUE(probe->GetParameter("HUV").isNil()) << "a constant publishes no field";
  const std::vector<std::string> published = {"probeSwitch", "probeNumber", "probeColour", "probeByName"};
  EXPECT_EQ(probe->RegisteredParameters(), published);

  // No frame has been drawn yet, so these four values can only come from the creation of the
  // effect. The false switch arrives as the number 0.
  EXPECT_EQ(Uniform(probe, "SHOW_MASK"), maths::vector3(0, 0, 0));
  EXPECT_EQ(Uniform(probe, "THRESHOLD"), maths::vector3(0.25f, 0, 0));
  EXPECT_EQ(Uniform(probe, "SOURCE_COLOR"), maths::vector3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(Uniform(probe, "HUV"), maths::vector3(0.75f, 0, 0));
  // SATURATION is written by name while drawing, so it is read only after a frame.
  Frame();
  EXPECT_EQ(Uniform(probe, "SATURATION"), maths::vector3(0.4f, 0, 0)) << "written by name at the draw";
}

TEST_F(DescribedEffects, ReadsEachFieldAsItsKindAndKeepsTheLastGoodValueOfAnotherKind) {
  struct Case {
    const char* field;
    Value good;
    const char* uniform;
    maths::vector3 expected;
  };
  // Each good value differs from the descriptor's default, so a match proves that the field
  // reached the uniform. The number field takes both a vector1 and a plain number, and the vector1
  // field also takes a plain number. The fractions are exact in binary, which lets the test
  // compare with EXPECT_EQ.
  const Case cases[] = {
      {"probeSwitch", value::Bool(true), "SHOW_MASK", {1, 0, 0}},
      {"probeNumber", Value(maths::vector1{0.5f}), "THRESHOLD", {0.5f, 0, 0}},
      {"probeNumber", value::Num(0.125), "THRESHOLD", {0.125f, 0, 0}},
      {"probeColour", Value(maths::vector4{0.5f, 0.25f, 1.0f, 0.0f}), "SOURCE_COLOR", {0.5f, 0.25f, 1.0f}},
      {"probeByName", value::Num(0.875), "SATURATION", {0.875f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    tamrixcore::PostEffectPtr probe = Effect(ScriptPath("described_probe"));
    probe->SetParameter(c.field, c.good);
    Frame();
    EXPECT_EQ(Uniform(probe, c.uniform), c.expected);
    // A string fits none of the field kinds. After the next frame the uniform must still hold the
    // good value: probeNumber set to 0.5 stays at 0.5 and does not fall back to its default 0.25.
    probe->SetParameter(c.field, Value("no value of its kind"));
    Frame();
    EXPECT_EQ(Uniform(probe, c.uniform), c.expected);
    // Removes the probe so that the next case starts from the defaults on a camera without
    // leftover effects.
    camera_->DeletePostEffect(probe);
  }
}

// A uniform overwritten on the GPU material behind the effect's back shows whether it was written.
TEST_F(DescribedEffects, AUniformWrittenOnChangeIsWrittenOnlyWhenItsFieldHoldsAnotherValue) {
  tamrixcore::PostEffectPtr probe = Effect(ScriptPath("described_change_only"));
  EXPECT_EQ(Uniform(probe, "LIGHTNESS"), maths::vector3(0.5f, 0, 0)) << "written at the end of Initialize";
  // The field still holds 0.5, so the 0.9 put here survives the next frame only if the effect
  // skips the write. Setting the field to 0.2 afterwards must replace it.
  glimmora::testing::SharedDevice().SetParameter(GpuMaterial(probe), "LIGHTNESS", 0.9f);
  Frame();
  EXPECT_EQ(Uniform(probe, "LIGHTNESS"), maths::vector3(0.9f, 0, 0)) << "no change, no write";
  probe->SetParameter("probeChanged", Value(maths::vector1{0.2f}));
  Frame();
  EXPECT_EQ(Uniform(probe, "LIGHTNESS"), maths::vector3(0.2f, 0, 0));
}

}  // namespace
}  // namespace glimmora::posteffect::testing
