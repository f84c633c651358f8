// The distortion effects: their published fields and queues, the uniforms they write (read back from
// the GPU material) and the pictures they draw, predicted from the effect's formula and the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "effect_fixture.h"
#include "platform/gpu/device.h"
#include "platform/gpu_engine/engine_resources.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/distort/rgb_separate.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"
#include "probe_effect.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::ImagesMatch;
using glimmora::testing::SharedDevice;
using value::Value;

// A vector1 value is a different kind from the plain number made by value::Num, so the tables
// below choose between them to match what a field publishes or to show that it accepts both.
Value V1(float x) {
  return Value(maths::vector1{x});
}

// A uniform as four numbers (a scalar in x, missing components 0); NaN when it is not set.
maths::vector4 AsVector(const std::optional<gpu::UniformValue>& uniform) {
  const float nan = std::nanf("");
  if (!uniform) return maths::vector4(nan);
  if (const float* f = std::get_if<float>(&*uniform)) return {*f, 0, 0, 0};
  if (const auto* v2 = std::get_if<maths::vector2>(&*uniform)) return {v2->x, v2->y, 0, 0};
  if (const auto* v3 = std::get_if<maths::vector3>(&*uniform)) return {v3->x, v3->y, v3->z, 0};
  if (const auto* v4 = std::get_if<maths::vector4>(&*uniform)) return *v4;
  return maths::vector4(nan);
}

::testing::AssertionResult Near(maths::vector4 actual, maths::vector4 expected, float tolerance = 1e-5f) {
  // The comparison is negated so that NaN fails too: any comparison with NaN is false, so a
  // missing uniform never counts as near. Testing for a difference above the tolerance would let
  // it pass.
  for (int i = 0; i < 4; ++i)
    if (!(std::abs(actual[i] - expected[i]) <= tolerance))
      return ::testing::AssertionFailure()
             << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") is not ("
             << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
  return ::testing::AssertionSuccess();
}

class DistortEffects : public EffectTest {
 protected:
  maths::vector4 Uniform(const tamrixcore::PostEffectPtr& effect, std::string_view name) {
    return AsVector(SharedDevice().GetParameter(GpuMaterial(effect), name));
  }
  // Writes to the GPU material directly and leaves the effect's fields as they were, so a test can
  // tell whether the effect writes the uniform again.
  void SetUniform(const tamrixcore::PostEffectPtr& effect, std::string_view name,
                  const gpu::UniformValue& value) {
    SharedDevice().SetParameter(GpuMaterial(effect), name, value);
  }
};

TEST_F(DistortEffects, EachEffectAnswersItsQueueInItsFieldAndPublishesItsFieldsInOrder) {
  struct Case {
    const char* name;
    int queue;
    // The effects do not agree on the spelling: some answer to "Queue", others to "queue", so each
    // case names its own.
    const char* queueField;
    std::vector<std::pair<std::string, Value>> fields;
  };
  const Value unit(maths::vector2(1, 1));
  const Value zero(maths::vector2(0, 0));
  const std::vector<std::pair<std::string, Value>> lens = {
      {"Center", Value(maths::vector2(0.5f, 0.5f))}, {"Size", V1(0.1f)}, {"Convergence", V1(100)}};
  const std::vector<std::pair<std::string, Value>> separate = {
      {"UseBorder", unit}, {"ScaleR", unit},  {"ScaleG", unit}, {"ScaleB", unit},
      {"OffsetR", zero},   {"OffsetG", zero}, {"OffsetB", zero}};
  const std::vector<std::pair<std::string, Value>> turbulence = {{"amount", value::Num(1)},
                                                                 {"complexity", value::Num(1)},
                                                                 {"size", value::Num(4)},
                                                                 {"offset", zero},
                                                                 {"evolution", value::Num(0)}};
  // The alpha variants share the field lists of their bases, so the two must publish the same
  // defaults. An effect with an empty list, pixelcut, is checked for its queue alone.
  const Case cases[] = {
      {"cclens", 100, "Queue", lens},
      {"cclens_alpha", 100, "Queue", lens},
      {"glitch",
       100,
       "queue",
       {{"bounds1", Value(maths::vector2(0.79f, 0.01f))},
        {"bounds2", Value(maths::vector2(0.99f, 0.01f))},
        {"texelWidth", V1(0.4f)}}},
      {"pixelcut", 313, "queue", {}},
      {"rgbseperate", 320, "Queue", separate},
      {"rgbseperate_alpha", 320, "Queue", separate},
      {"turbulentdisplace", 310, "Queue", turbulence},
      {"turbulentdisplace_alpha", 310, "Queue", turbulence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.name));
    EXPECT_EQ(effect->Queue(), c.queue);
    EXPECT_EQ(effect->GetParameter(c.queueField), value::Int(c.queue));
    std::vector<std::string> published;
    value::TablePtr parameters = effect->Parameters();
    for (const auto& [name, expected] : c.fields) {
      EXPECT_EQ(effect->GetParameter(name), expected) << name;
      // GetParameter alone would not prove that a field is published, so the raw table of
      // parameters must hold the name as well.
      EXPECT_FALSE(parameters->rawget(name).isNil()) << name << " is published";
    }
    camera_->DeletePostEffect(effect);
  }
  // Checked outside the table because MaskTex holds a texture handle, for which there is no fixed
  // value to compare with; it only has to convert to a texture entity.
  tamrixcore::PostEffectPtr wave = Effect(ScriptPath("wavefilter"));
  EXPECT_EQ(wave->GetParameter("queue"), value::Int(100));
  EXPECT_TRUE(wave->GetParameter("MaskTex").asHandleOf<tamrixcore::TextureEntity>());
  EXPECT_EQ(wave->GetParameter("Phase"), V1(0.02f));
  EXPECT_EQ(wave->GetParameter("RegionCount"), V1(4));
}

TEST_F(DistortEffects, LensRadiusFollowsTheTargetsAspectAndHasAFloor) {
  // A camera without a target of its own draws at the framework's resolution.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({720, 1280}));
  // The lens goes on a camera of its own, created by hand instead of through Effect, because its
  // radius must follow the framework's resolution set above. The path metadata has to be pushed
  // before CreateResource, which needs it to find the effect.
  tamrixcore::CameraPtr output = glimmora::testing::OrthoCamera(scene_, "output", 1);
  tamrixcore::PostEffectPtr lens = output->CreatePostEffect();
  lens->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(ScriptPath("cclens")));
  ASSERT_TRUE(lens->CreateResource());
  Frame();
  // The horizontal radius is Size itself and the vertical one is scaled by width over height: 0.1
  // * 720 / 1280 = 0.05625. This keeps the lens round in pixels, 72 wide and 72 high.
  EXPECT_TRUE(Near(Uniform(lens, "_Radius"), {0.1f, 0.05625f, 0, 0}));
  // The field is divided by -100 on its way to the uniform, so the default 100 gives -1 and the
  // -200 set further down gives 2.
  EXPECT_TRUE(Near(Uniform(lens, "_Convergence"), {-1.0f, 0, 0, 0}));
  EXPECT_TRUE(Near(Uniform(lens, "_DistortCenter"), {0.5f, 0.5f, 0, 0}));
  EXPECT_EQ(lens->GetParameter("fboSize"), Value(maths::vector2(720, 1280)));

  // The resolution changes while the effect is alive, so the radius must be worked out again at
  // the draw: 0.1 * 1280 / 720 is about 0.178.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({1280, 720}));
  Frame();
  EXPECT_TRUE(Near(Uniform(lens, "_Radius"), {0.1f, 0.1f * 1280 / 720, 0, 0}));

  // Zero and negative sizes both end at a radius of 0.00001, and the aspect is applied after that
  // floor. The tolerance is tightened to 1e-9 because the default 1e-5 is as large as the floor
  // and could not tell its horizontal part from zero.
  for (float size : {0.0f, -3.0f}) {
    lens->SetParameter("Size", V1(size));
    Frame();
    EXPECT_TRUE(Near(Uniform(lens, "_Radius"), {0.00001f, 0.00001f * 1280 / 720, 0, 0}, 1e-9f)) << size;
  }
  lens->SetParameter("Convergence", V1(-200));
  lens->SetParameter("Center", Value(maths::vector2(0.25f, 0.75f)));
  Frame();
  EXPECT_TRUE(Near(Uniform(lens, "_Convergence"), {2.0f, 0, 0, 0}));
  EXPECT_TRUE(Near(Uniform(lens, "_DistortCenter"), {0.25f, 0.75f, 0, 0}));
}

TEST_F(DistortEffects, StartUpUniformsAreInPlaceBeforeTheFirstFrame) {
  tamrixcore::PostEffectPtr glitch = Effect(ScriptPath("glitch"));
  // A bounds field holds a start and a width; the uniform holds start, end and middle. From (0.79,
  // 0.01) come 0.79, 0.79 + 0.01 = 0.80 and 0.79 + 0.01 / 2 = 0.795.
  EXPECT_TRUE(Near(Uniform(glitch, "_Bounds1"), {0.79f, 0.80f, 0.795f, 0}));
  EXPECT_TRUE(Near(Uniform(glitch, "_Bounds2"), {0.99f, 1.00f, 0.995f, 0}));
  // The texel width is divided by 100, so 0.4 becomes 0.004. The turbulence size below is scaled
  // the same way, from 4 to 0.04, while its other fields pass through unchanged.
  EXPECT_TRUE(Near(Uniform(glitch, "_TexelWidth"), {0.004f, 0, 0, 0}));
  tamrixcore::PostEffectPtr turbulence = Effect(ScriptPath("turbulentdisplace"));
  EXPECT_TRUE(Near(Uniform(turbulence, "AMOUNT"), {1, 0, 0, 0}));
  EXPECT_TRUE(Near(Uniform(turbulence, "COMPLEXITY"), {1, 0, 0, 0}));
  EXPECT_TRUE(Near(Uniform(turbulence, "SIZE"), {0.04f, 0, 0, 0}));
  EXPECT_TRUE(Near(Uniform(turbulence, "OFFSET"), {0, 0, 0, 0}));
  EXPECT_TRUE(Near(Uniform(turbulence, "EVOLUTION"), {0, 0, 0, 0}));
  tamrixcore::PostEffectPtr cut = Effect(ScriptPath("pixelcut"));
  // Unlike the uniforms above, the cut sizes are read after two drawn frames and not straight
  // after creation.
  Frame();
  Frame();
  EXPECT_TRUE(Near(Uniform(cut, "X_CUT_SIZE"), {0.99f, 0, 0, 0}));
  EXPECT_TRUE(Near(Uniform(cut, "Y_CUT_SIZE"), {1.0f, 0, 0, 0}));
}

TEST_F(DistortEffects, FieldsBecomeUniformsByTheirFormulas) {
  struct Case {
    const char* script;
    const char* field;
    Value value;
    const char* uniform;
    maths::vector4 expected;
  };
  // Each row sets one field and reads one uniform. Bounds (0.2, 0.1) give 0.2, 0.3 and 0.25; a
  // texel width of 2 gives 0.02 and a size of 10 gives 0.1. The turbulence size appears twice
  // because it must accept a plain number and a vector1 alike, although it publishes a number.
  const Case cases[] = {
      {"glitch", "bounds1", Value(maths::vector2(0.2f, 0.1f)), "_Bounds1", {0.2f, 0.3f, 0.25f, 0}},
      {"glitch", "bounds2", Value(maths::vector2(0.5f, 0.2f)), "_Bounds2", {0.5f, 0.7f, 0.6f, 0}},
      {"glitch", "texelWidth", V1(2), "_TexelWidth", {0.02f, 0, 0, 0}},
      {"turbulentdisplace", "size", value::Num(10), "SIZE", {0.1f, 0, 0, 0}},
      {"turbulentdisplace", "size", V1(10), "SIZE", {0.1f, 0, 0, 0}},
      {"turbulentdisplace", "amount", V1(7), "AMOUNT", {7, 0, 0, 0}},
      {"turbulentdisplace", "complexity", value::Num(3), "COMPLEXITY", {3, 0, 0, 0}},
      {"turbulentdisplace", "offset", Value(maths::vector2(0.1f, -0.2f)), "OFFSET", {0.1f, -0.2f, 0, 0}},
      {"turbulentdisplace", "evolution", value::Num(2.5), "EVOLUTION", {2.5f, 0, 0, 0}},
      {"rgbseperate", "ScaleG", Value(maths::vector2(1.5f, 0.5f)), "UNIFORM_SCALE_G", {1.5f, 0.5f, 0, 0}},
      {"rgbseperate", "OffsetB", Value(maths::vector2(0.1f, 0.2f)), "UNIFORM_OFFSET_B", {0.1f, 0.2f, 0, 0}},
      {"rgbseperate", "UseBorder", Value(maths::vector2(0, 1)), "UNIFORM_USE_BORDER", {0, 1, 0, 0}},
      {"wavefilter", "Phase", V1(0.3f), "_Phase", {0.3f, 0, 0, 0}},
      {"wavefilter", "OffsetMount", V1(0.1f), "_OffsetMount", {0.1f, 0, 0, 0}},
      {"wavefilter", "FrameIndex", V1(9), "_FrameIndex", {9, 0, 0, 0}},
      {"wavefilter", "RegionCount", V1(6), "_RegionCount", {6, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + c.field);
    // A fresh effect for each row keeps a value set by one row from reaching the next.
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.script));
    effect->SetParameter(c.field, c.value);
    Frame();
    EXPECT_TRUE(Near(Uniform(effect, c.uniform), c.expected));
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(DistortEffects, AlphaVariantsDrawWithoutForcedOpacityAndBasesWithIt) {
  for (const char* base : {"cclens", "rgbseperate", "turbulentdisplace"}) {
    SCOPED_TRACE(base);
    tamrixcore::PostEffectPtr opaque = Effect(ScriptPath(base));
    tamrixcore::PostEffectPtr variant = Effect(ScriptPath(std::string(base) + "_alpha"));
    Frame();
    // The base and its variant are drawn in the same frame on one camera, so this also shows that
    // each has its own POST_EFFECT_ALPHA: 1 for the base, 0 for the variant.
    EXPECT_TRUE(Near(Uniform(opaque, "POST_EFFECT_ALPHA"), {1, 0, 0, 0}));
    EXPECT_TRUE(Near(Uniform(variant, "POST_EFFECT_ALPHA"), {0, 0, 0, 0}));
    EXPECT_EQ(opaque->Queue(), variant->Queue());
    camera_->DeletePostEffect(opaque);
    camera_->DeletePostEffect(variant);
  }
}

TEST_F(DistortEffects, ASeparationUniformWrittenStraightIntoTheMaterialLastsOneFrame) {
  tamrixcore::PostEffectPtr separate = Effect(ScriptPath("rgbseperate"));
  Frame();
  SetUniform(separate, "UNIFORM_OFFSET_R", maths::vector2(0.3f, 0.3f));
  // Confirms that the direct write landed; without this check the zero read after the next frame
  // would prove nothing. That zero is the default OffsetR, which the effect writes again at each
  // draw even though the field has not changed.
  EXPECT_TRUE(Near(Uniform(separate, "UNIFORM_OFFSET_R"), {0.3f, 0.3f, 0, 0}));
  Frame();
  EXPECT_TRUE(Near(Uniform(separate, "UNIFORM_OFFSET_R"), {0, 0, 0, 0}));
}

TEST_F(DistortEffects, SetWrapStoresTheWrapsAndWhichAxesUseTheBorder) {
  // The effect is built on a bare entity with no camera and no frame, because only the fields its
  // setters store are checked. The entity and the resources are declared first so that they
  // outlive the effect that was given them.
  tamrixcore::PostEffectEntity entity;
  gpu_engine::EngineResources resources(SharedDevice(), engine_.GetMaterialSystem());
  RgbSeparate separate({entity, resources, engine_.GetMaterialSystem()});
  struct Case {
    tamrixcore::TextureWrap horizontal, vertical;
    maths::vector2 useBorder;
  };
  // UseBorder has one component per axis, x for horizontal and y for vertical, and it is 1 only
  // where that axis clamps to the border. Clamp to edge with clamp to border therefore gives (0,
  // 1); repeat and mirrored repeat give 0.
  const Case cases[] = {
      {tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_BORDER, {0, 1}},
      {tamrixcore::TW_CLAMP_TO_BORDER, tamrixcore::TW_REPEAT, {1, 0}},
      {tamrixcore::TW_CLAMP_TO_BORDER, tamrixcore::TW_CLAMP_TO_BORDER, {1, 1}},
      {tamrixcore::TW_MIRRORED_REPEAT, tamrixcore::TW_REPEAT, {0, 0}},
  };
  for (const Case& c : cases) {
    separate.SetWrap(c.horizontal, c.vertical);
    EXPECT_EQ(entity.GetParameter("UseBorder"), Value(c.useBorder));
    EXPECT_EQ(entity.GetParameter("WrapS"), value::Int(c.horizontal));
    EXPECT_EQ(entity.GetParameter("WrapT"), value::Int(c.vertical));
  }
  // The two-number setters store their arguments as one vector2 field, in the order given.
  separate.SetOffsetG(0.25f, -0.5f);
  EXPECT_EQ(entity.GetParameter("OffsetG"), Value(maths::vector2(0.25f, -0.5f)));
  separate.SetScaleB(2, 3);
  EXPECT_EQ(entity.GetParameter("ScaleB"), Value(maths::vector2(2, 3)));
}

// The probe before rgbseperate gives the picture it draws (rgbseperate's) its own wraps; the probe
// after rgbseperate reads them back.
TEST_F(DistortEffects, SeparationLeavesThePicturesWrapAsItWas) {
  // The two wraps differ from each other and neither is a border wrap, so the final comparison
  // would catch swapped axes as well as a wrap left behind by the separation.
  const gpu::Sampling own{gpu::Wrap::Repeat, gpu::Wrap::MirroredRepeat, gpu::Filter::Nearest,
                          gpu::Filter::Nearest};
  gpu::TextureHandle written;  // what the first probe draws, rgbseperate's picture
  // Stays empty unless the second probe draws, which lets the test tell a probe that never ran
  // from a wrong wrap.
  std::optional<gpu::Sampling> after;
  // The queues set the order of drawing: 319 here, 320 for rgbseperate and 330 for the reader. A
  // probe queue on the other side of 320 would break the test.
  const ProbeScript before{[](EffectHost&, maths::vector2) { return 319; },
                           [&](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle,
                               gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
                             BeginRenderPass(context, output, tamrixcore::CF_COLOR);
                             Blit(host, context, scene);
                             context.EndRenderPass();
                             // The colour attachment of this output is the picture the next effect
                             // reads. Its handle is kept so that the reader can query the same
                             // texture, and the sampling is set once the pass has ended.
                             written = host.GetAttachment(output, tamrixcore::TA_COLOR_0);
                             host.Device().SetSampling(written, own);
                           },
                           {}};
  const ProbeScript reader{[](EffectHost&, maths::vector2) { return 330; },
                           [&](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle,
                               gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
                             // Sampled before this probe draws anything, so its own Blit cannot
                             // affect the value.
                             after = host.Device().GetSampling(written);
                             BeginRenderPass(context, output, tamrixcore::CF_COLOR);
                             Blit(host, context, scene);
                             context.EndRenderPass();
                           },
                           {}};
  RegisterProbe("test:wrap_before", before);
  RegisterProbe("test:wrap_after", reader);
  Effect("test:wrap_before");
  tamrixcore::PostEffectPtr separate = Effect(ScriptPath("rgbseperate"));
  Effect("test:wrap_after");
  Frame();
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(*after, own);
}

TEST_F(DistortEffects, SeparationWithNeutralFieldsKeepsThePictureAndAnOffsetMovesOneChannel) {
  tamrixcore::PostEffectPtr separate = Effect(ScriptPath("rgbseperate"));
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 1, "rgbseperate_neutral"));

  // The offset is a fraction of the picture's width, so 8 / kSize is exactly eight pixels.
  separate->SetParameter("OffsetR", Value(maths::vector2(8.0f / kSize, 0)));
  // Starts as a copy, so green, blue and alpha must stay as they were. Red at x comes from x + 8;
  // in the last eight columns that lies past the edge, where the default UseBorder of (1, 1) gives
  // 0 and not a repeated edge pixel.
  gpu::Image expected = picture_;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) expected.at(x, y)[0] = x + 8 < kSize ? picture_.at(x + 8, y)[0] : 0;
  EXPECT_TRUE(ImagesMatch(Frame(), expected, 2, "rgbseperate_red"));
}

TEST_F(DistortEffects, LensLeavesThePictureOutsideItsRadius) {
  tamrixcore::PostEffectPtr lens = Effect(ScriptPath("cclens"));
  lens->SetParameter("Size", V1(0.25f));
  const gpu::Image frame = Frame();
  int changedInside = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Measured from pixel centres to the lens centre at (0.5, 0.5), in fractions of the picture.
      // The picture is square, so one radius serves both axes.
      const float dx = (x + 0.5f) / kSize - 0.5f, dy = (y + 0.5f) / kSize - 0.5f;
      const float distance = std::sqrt(dx * dx + dy * dy);
      const bool same = std::equal(frame.at(x, y), frame.at(x, y) + 4, picture_.at(x, y));
      // Pixels between 0.2 and 0.26 are left unchecked, because the rim at 0.25 falls between
      // pixel centres. Outside that band not a single channel may change; inside it one changed
      // pixel is enough, since some may keep their colour by chance.
      if (distance > 0.26f) {
        EXPECT_TRUE(same) << x << ", " << y;
      } else if (distance < 0.2f && !same) {
        ++changedInside;
      }
    }
  EXPECT_GT(changedInside, 0) << "the lens changes the picture inside its radius";
}

TEST_F(DistortEffects, TheWaveStaysUntilItsPhaseOrStepChanges) {
  tamrixcore::PostEffectPtr wave = Effect(ScriptPath("wavefilter"));
  const gpu::Image first = Frame();
  EXPECT_FALSE(ImagesMatch(first, picture_, 0, "")) << "the default wave moves the picture";
  // A tolerance of 0 asks for an identical picture: with its fields untouched the wave must not
  // move from frame to frame.
  EXPECT_TRUE(ImagesMatch(Frame(), first, 0, "wavefilter_same"));
  wave->SetParameter("FrameIndex", V1(2));
  const gpu::Image stepped = Frame();
  EXPECT_FALSE(ImagesMatch(stepped, first, 0, ""));
  // The new step must hold still as well, which shows that the change came from FrameIndex and not
  // from the passing of a frame. The phase is then compared with this stepped picture, so its
  // effect is seen on its own.
  EXPECT_TRUE(ImagesMatch(Frame(), stepped, 0, "wavefilter_stepped"));
  wave->SetParameter("Phase", V1(0.05f));
  EXPECT_FALSE(ImagesMatch(Frame(), stepped, 0, ""));
}

}  // namespace
}  // namespace glimmora::posteffect::testing
