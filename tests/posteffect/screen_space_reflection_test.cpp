// "screen_space_reflection": its queue and published numbers, the passes it records (half-view
// targets, iterations and radius from the blur fields, the clamps of the march values, texSize and
// steps from the view), that without a second colour attachment it draws nothing and the host shows
// Scene, and the reflection of an upright card in a floor card marked reflective (a mirror: the
// ray's depth rises half as fast as the floor's, docs/formats.md).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <variant>

#include "effect_fixture.h"
#include "missing_file.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/glow/screen_space_reflection.h"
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

const std::string kSsr = ScriptPath("screen_space_reflection");
// The uniforms RecordFrame asks the recorder to keep for each draw. The tests read them with at(),
// which throws for a name that is not there, so a uniform read below has to be listed here as
// well.
const std::vector<std::string> kWatched = {
    "_MaxDistance",    "_Resolution",     "_Thickness",           "_RefinedSteps",
    "texSize",         "_Intensity",      "TEXTURE_FWD_MASK",     "TEXTURE_RAYMARCH",
    "TEXTURE_MAINTEX", "TEXTURE_REFLECT", "TEXTURE_REFLECT_BLUR", "step"};

// The floor: world y from -0.8 to -0.1 and x from -0.7 to 0.7, reflective, its normal tilted towards
// the viewer so that the reflected ray climbs the screen at half the floor's depth gradient; the card
// upright on it: y from -0.1 to 0.6, x from -0.3 to 0.3, at the floor's far depth, not reflective.
constexpr float kFloorColour = 60.0f / 255.0f;
// Red and green stand far above the floor's grey (240 and 160 against 60) while blue equals it, so
// a reflection of the card on the floor shows in the first two channels.
const maths::vector3 kCardColour(240.0f / 255.0f, 160.0f / 255.0f, 60.0f / 255.0f);

// A uniform of another kind comes back as NaN, which equals nothing, so the comparison that uses
// it fails and the test goes on instead of throwing.
template <class T>
T As(const gpu::UniformValue& value) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  return T(std::nanf(""));
}

// Draws the scene through a recording device into two colour attachments, the second of which the
// effect's march samples. A test either records a frame and inspects the effect's passes, or lays
// out the floor and the card and compares pictures.
class Reflection : public EffectTest {
 protected:
  gpu::IDevice& DrawingDevice() override { return recorder_; }
  void SetUp() override {
    EffectTest::SetUp();
    // Without the second attachment the effect runs no pass at all; the tests that want that case
    // set the count back to 1.
    camera_->SetColorAttachmentCount(2);
  }
  // Writes a one-material file into the test's folder and answers its path. The stream is a
  // temporary that closes at the end of its statement, so the file is complete on return. Reusing
  // a name overwrites the earlier file.
  std::string SurfaceMaterial(const std::string& name, maths::vector3 colour, maths::vector3 normal,
                              maths::vector2 depth, float reflective) {
    const std::string path = folder_ / (name + ".material");
    std::ofstream(path) << "#include \"comm:documents/material/shaders/transform.shader\"\n"
                           "#include \"comm:documents/material/shaders/surface.shader\"\n"
                           "#include \"comm:documents/material/shaders/outputs.shader\"\n"
                           "#MATERIAL_DEFINE Surface\n"
                           "RENDER_QUEUE = OPAQUE\n"
                           "ALPAH_MODE = { ALPAH_OFF }\n"
                           "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }\n"
                           "VERTEX_SHADER = { \"TransformPosition\", \"SurfacePosition\" }\n"
                           "FRAGMENT_SHADER = { \"SurfaceData\", \"OutputColor\" }\n"
                        << "PARAMETERS = { SURFACE_COLOR = " << colour.x << " " << colour.y << " " << colour.z
                        << " 1, SURFACE_NORMAL = " << normal.x << " " << normal.y << " " << normal.z
                        << ", SURFACE_DEPTH = " << depth.x << " " << depth.y
                        << ", SURFACE_REFLECTIVE = " << reflective << " }\n#END_DEFINE\n";
    return path;
  }
  // `half` is the quad's scale: the floor's centre of -0.45 and half height of 0.35 give y from
  // -0.8 to -0.1. The materials switch depth testing off, so `order` alone decides which card
  // covers the other.
  void Card(const std::string& material, maths::vector2 centre, maths::vector2 half, int order) {
    tamrixcore::RenderPtr quad = glimmora::testing::QuadRender(scene_, material);
    ASSERT_TRUE(quad->CreateResource());
    auto transform =
        quad->GetHostNode()->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
    transform->SetLocalPosition({centre.x, centre.y, 0});
    transform->SetLocalScale({half.x, half.y, 1});
    quad->SetRenderOrder(order);
  }
  void FloorAndCard() {
    // The depth pair is the depth at y = 0 and its rise per unit of y: the floor runs from 0.6 -
    // 0.5 * 0.8 = 0.2 at its near edge to 0.6 - 0.5 * 0.1 = 0.55 at its far edge, where the card
    // stands at a constant 0.55.
    Card(SurfaceMaterial("floor", maths::vector3(kFloorColour), {0, 0.851f, 0.525f}, {0.6f, 0.5f}, 1.0f),
         {0.0f, -0.45f}, {0.7f, 0.35f}, 1);
    Card(SurfaceMaterial("card", kCardColour, {0, 0, 1}, {0.55f, 0.0f}, 0.0f), {0.0f, 0.25f}, {0.3f, 0.35f},
         2);
  }
  // Answers the effect's own draws of one frame, in order. The scene's quads and other effects
  // also pass through the recorder, so draws are kept by material id; the counts and indices the
  // tests use rely on that.
  std::vector<RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    recorder_.Watch(kWatched);
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }
  // Answers a null handle when the draw has no such uniform or it holds something other than a
  // texture.
  gpu::RenderTargetHandle TargetOf(const RecordedEvent& draw, const char* name) const {
    const auto found = draw.uniforms.find(name);
    if (found != draw.uniforms.end())
      if (const auto* texture = std::get_if<gpu::TextureHandle>(&found->second))
        return recorder_.TargetOfColour(*texture);
    return {};
  }

  // Wraps the shared device, so handles seen in recorded draws can be asked about on
  // SharedDevice() directly.
  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
};

TEST_F(Reflection, PublishesSixPlainNumbersAndDrawsFivePassesAtHalfTheView) {
  tamrixcore::PostEffectPtr ssr = Effect(kSsr);
  EXPECT_EQ(ssr->Queue(), 320);
  EXPECT_EQ(ssr->GetParameter("Queue"), value::Int(320));
  // Six names are published. RefinedSteps is a field with a value as well, read below, but it
  // stays off this list.
  EXPECT_EQ(ssr->RegisteredParameters(),
            (std::vector<std::string>{"MarchingDistance", "MarchingPrecision", "Thickness", "BlurStrength",
                                      "BlurSize", "ReflectionIntensity"}));
  EXPECT_EQ(ssr->GetParameter("MarchingDistance"), value::Num(1.3f));
  EXPECT_EQ(ssr->GetParameter("BlurStrength"), value::Num(1));
  EXPECT_EQ(ssr->GetParameter("ReflectionIntensity"), value::Num(1));
  EXPECT_EQ(ssr->GetParameter("RefinedSteps"), value::Num(0));

  std::vector<RecordedEvent> draws = RecordFrame(ssr);
  ASSERT_EQ(draws.size(), 5u);
  // The fifth draw is the collect into the effect's output, so it is not among these half-size
  // targets. The first blur pass writes blur2 and the second writes blur.
  const gpu::RenderTargetHandle march = draws[0].target, reflection = draws[1].target,
                                blur2 = draws[2].target, blur = draws[3].target;
  // Four different ids in the set mean that no pass shares a target with another, so none reads
  // what it is writing.
  EXPECT_EQ(std::set<std::uint32_t>({march.id, reflection.id, blur2.id, blur.id}).size(), 4u);
  for (gpu::RenderTargetHandle t : {march, reflection, blur2, blur})
    EXPECT_EQ(SharedDevice().GetTargetSize(t), (gpu::TextureSize{kSize / 2, kSize / 2}));
  // March results are read texel by texel, unlike the blurred reflection below, which is
  // interpolated when the collect enlarges it from half the view.
  EXPECT_EQ(
      SharedDevice().GetSampling(SharedDevice().GetAttachment(march, gpu::Attachment::Color0))->min_filter,
      gpu::Filter::Nearest);
  EXPECT_EQ(
      SharedDevice().GetSampling(SharedDevice().GetAttachment(blur, gpu::Attachment::Color0))->min_filter,
      gpu::Filter::Linear);
  // The chain: march <- colour 1 of Scene; reflection <- march; one blur pair; collect <- blur.
  EXPECT_TRUE(std::holds_alternative<gpu::TextureHandle>(draws[0].uniforms.at("TEXTURE_FWD_MASK")));
  EXPECT_EQ(TargetOf(draws[1], "TEXTURE_RAYMARCH"), march);
  EXPECT_EQ(TargetOf(draws[2], "TEXTURE_REFLECT"), reflection);
  EXPECT_EQ(TargetOf(draws[3], "TEXTURE_REFLECT"), blur2);
  EXPECT_EQ(TargetOf(draws[4], "TEXTURE_REFLECT_BLUR"), blur);
  // The step is one pixel of the full view, 1/64, although the blur's targets are 32 wide: half a
  // texel of the target for each unit of radius.
  EXPECT_EQ(As<maths::vector2>(draws[2].uniforms.at("step")), maths::vector2(1.0f / kSize, 0.0f));
  EXPECT_EQ(As<maths::vector2>(draws[3].uniforms.at("step")), maths::vector2(0.0f, 1.0f / kSize));
  EXPECT_EQ(As<maths::vector2>(draws[0].uniforms.at("texSize")), maths::vector2(kSize, kSize));
  EXPECT_FLOAT_EQ(As<float>(draws[0].uniforms.at("_MaxDistance")), 1.3f);
  EXPECT_FLOAT_EQ(As<float>(draws[0].uniforms.at("_Resolution")), 0.2f);
  EXPECT_FLOAT_EQ(As<float>(draws[0].uniforms.at("_Thickness")), 0.08f);
  EXPECT_EQ(As<float>(draws[0].uniforms.at("_RefinedSteps")), 0.0f);
  EXPECT_EQ(As<float>(draws[4].uniforms.at("_Intensity")), 1.0f);

  // A resize: the steps and texSize follow the view, the targets keep half of it.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({96, 128}));
  tamrixcore::RenderTargetPtr bigger = glimmora::testing::EngineTarget(96, 128);
  camera_->AttachRenderTarget(bigger);
  draws = RecordFrame(ssr);
  ASSERT_EQ(draws.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(SharedDevice().GetTargetSize(draws[i].target), (gpu::TextureSize{48, 64})) << i;
  EXPECT_EQ(As<maths::vector2>(draws[1].uniforms.at("texSize")), maths::vector2(96, 128));
  EXPECT_EQ(As<maths::vector2>(draws[2].uniforms.at("step")), maths::vector2(1.0f / 96, 0.0f));
  EXPECT_EQ(As<maths::vector2>(draws[3].uniforms.at("step")), maths::vector2(0.0f, 1.0f / 128));
  // Target and resolution both go back to kSize before the effect is deleted.
  camera_->AttachRenderTarget(target_);
  ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
  camera_->DeletePostEffect(ssr);
}

TEST_F(Reflection, TheFieldsGiveIterationsRadiusAndClampedMarchValues) {
  tamrixcore::PostEffectPtr ssr = Effect(kSsr);
  // One write and what the next frame must show for it. Iterations and radius are those of the
  // effect's whole state after the write, not just the result of this row's field.
  struct Case {
    const char* what;
    const char* field;
    double value;
    int iterations;
    float radius;
    const char* uniform;  // on the march or collect, or none
    float sent;
  };
  // The rows build on each other, since one effect keeps each value written. The strength of 2.3
  // rounds up to 3 iterations and holds for all later rows; the size of 2.5 rounds up to a radius
  // of 3 in the same way. Reordering or removing rows changes what the others must expect.
  const Case cases[] = {
      {"no blur strength", "BlurStrength", 0, 1, 1, nullptr, 0},
      {"a negative strength", "BlurStrength", -3, 1, 1, nullptr, 0},
      {"a strength of 2.3", "BlurStrength", 2.3, 3, 1, nullptr, 0},
      {"a blur size of 0.2", "BlurSize", 0.2, 3, 1, nullptr, 0},
      {"a blur size of 2.5", "BlurSize", 2.5, 3, 3, nullptr, 0},
      {"no marching distance", "MarchingDistance", 0, 3, 3, "_MaxDistance", 0.1f},
      {"a fine precision", "MarchingPrecision", 0.05, 3, 3, "_Resolution", 0.1f},
      {"a coarse precision", "MarchingPrecision", 0.7, 3, 3, "_Resolution", 0.7f},
      {"no thickness", "Thickness", 0, 3, 3, "_Thickness", 0.001f},
      {"no intensity", "ReflectionIntensity", 0, 3, 3, "_Intensity", 0.0f},
      {"a strong intensity", "ReflectionIntensity", 4, 3, 3, "_Intensity", 4.0f},
      {"refined steps", "RefinedSteps", 3, 3, 3, "_RefinedSteps", 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ssr->SetParameter(c.field, value::Num(c.value));
    const std::vector<RecordedEvent> draws = RecordFrame(ssr);
    // March, reflection and collect run once and each iteration adds a pass per axis: 5 draws for
    // one iteration, 9 for three.
    ASSERT_EQ(draws.size(), static_cast<std::size_t>(3 + 2 * c.iterations));
    // The radius multiplies the one-pixel step: a radius of 3 gives 3/64 along x in the first pass
    // and along y in the second.
    EXPECT_EQ(As<maths::vector2>(draws[2].uniforms.at("step")), maths::vector2(c.radius / kSize, 0.0f));
    EXPECT_EQ(As<maths::vector2>(draws[3].uniforms.at("step")), maths::vector2(0.0f, c.radius / kSize));
    // Each later iteration reads the one before.
    for (int i = 1; i < c.iterations; ++i)
      EXPECT_EQ(TargetOf(draws[2 + 2 * i], "TEXTURE_REFLECT"), draws[3].target) << "iteration " << i + 1;
    if (c.uniform) {
      // The intensity belongs to the collect, whose index moves with the iterations (4 for one, 8
      // for three), so it is taken from the back; the march stays first.
      const RecordedEvent& draw = std::string(c.uniform) == "_Intensity" ? draws.back() : draws[0];
      EXPECT_FLOAT_EQ(As<float>(draw.uniforms.at(c.uniform)), c.sent);
    }
  }
  // Asked directly, without an effect: a strength that is not a number still gives one iteration,
  // and a huge blur size stops at a radius of 1024.
  EXPECT_EQ(ScreenSpaceReflection::Iterations(std::nanf("")), 1);
  EXPECT_EQ(ScreenSpaceReflection::Radius(1e30f), 1024);
  camera_->DeletePostEffect(ssr);
}

TEST_F(Reflection, WithoutASecondColourAttachmentNoPassRunsAndTheSceneShows) {
  // Takes back what SetUp asked for before the effect exists, so it never meets a Scene with two
  // attachments.
  camera_->SetColorAttachmentCount(1);
  tamrixcore::PostEffectPtr ssr = Effect(kSsr);
  corelib::LogCapture log;
  EXPECT_TRUE(RecordFrame(ssr).empty());
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "ssr_no_second_attachment"));
  // Two frames were drawn since the capture opened, one recorded and one compared, yet the message
  // appears once.
  EXPECT_EQ(log.Count("drew nothing into its output"), 1u) << "said once";
  camera_->DeletePostEffect(ssr);
}

TEST_F(Reflection, TheFloorMirrorsTheCardAndNothingElseChanges) {
  FloorAndCard();
  tamrixcore::PostEffectPtr ssr = Effect(kSsr);
  // At intensity 0 the passes still run but add nothing. The picture is checked against a frame
  // without the effect, and then serves as the baseline for the frame at the default intensity.
  ssr->SetParameter("ReflectionIntensity", value::Num(0));
  const gpu::Image scene = Frame();
  camera_->DeletePostEffect(ssr);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(scene, Frame(), 1, "ssr_intensity_0"));
  ssr = Effect(kSsr);
  const gpu::Image out = Frame();
  // Floor rows mirror card rows: the floor's top edge is row 35.2, the card's top row 12.8, the floor
  // pixels whose mirror lies on the card are rows 36..56 below the card's columns 23..41.
  int brighter = 0, floorBelow = 0;
  // The window lies inside the mirrored area, leaving out its edges where the blur mixes in plain
  // floor. A row y mirrors row 70.4 - y about the floor's top edge at 35.2, so row 45 shows the
  // card near row 25.
  for (int y = 38; y <= 54; ++y)
    for (int x = 26; x <= 38; ++x) {
      ++floorBelow;
      // The card is 180 brighter than the floor in red and 100 in green, so gains of 40 and 25 ask
      // for a clear part of its colour, not for a perfect mirror.
      if (out.at(x, y)[0] >= scene.at(x, y)[0] + 40 && out.at(x, y)[1] >= scene.at(x, y)[1] + 25) ++brighter;
    }
  // The window has 17 * 13 = 221 pixels, of which 198 must have brightened.
  EXPECT_GE(brighter, floorBelow * 9 / 10) << "the card's colour on the floor below it";
  // Outside the floor (more than three pixels from its edges) and on the floor away from the card's
  // columns, nothing changes.
  auto floor = [](int x, int y) { return x >= 7 && x <= 57 && y >= 32 && y <= 61; };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The card covers columns 22.4 to 41.6; about five more on either side are left out for the
      // blur's spread.
      const bool awayFromCardColumns = x < 17 || x > 47;
      // Skips just the floor pixels under those columns, where the reflection may fall. The card,
      // the background and the rest of the floor must match the baseline within 1.
      if (floor(x, y) && !awayFromCardColumns) continue;
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(out.at(x, y)[c], scene.at(x, y)[c], 1) << x << "," << y;
    }
  camera_->DeletePostEffect(ssr);
}

TEST_F(Reflection, ATargetOfTwoColourAttachmentsCarriesItsSecondToTheEffectsAlongTheChain) {
  // The camera itself asks for one attachment again, so the second can come just from the target
  // built below.
  camera_->SetColorAttachmentCount(1);
  auto two = std::make_shared<tamrixcore::RenderTargetEntity>();
  const maths::vector2 size(kSize, kSize);
  two->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
      size));
  // One colour buffer record for each attachment; the pair is what gives this target its second
  // colour.
  two->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(size));
  two->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(size));
  two->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  ASSERT_TRUE(two->CreateResource());
  camera_->AttachRenderTarget(two);
  FloorAndCard();
  // Two effects before the reflection: it still finds the camera's second attachment.
  tamrixcore::PostEffectPtr first = Effect(ScriptPath("invert"));
  first->SetParameter("blendFactor", Value(maths::vector1{0.0f}));
  tamrixcore::PostEffectPtr second = Effect(ScriptPath("invert"));
  second->SetParameter("blendFactor", Value(maths::vector1{0.0f}));
  tamrixcore::PostEffectPtr ssr = Effect(kSsr);
  const std::vector<RecordedEvent> draws = RecordFrame(ssr);
  ASSERT_EQ(draws.size(), 5u);
  // Draws with the reflection on or off and reads the camera's present target, `two`, rather than
  // using the image that Frame answers.
  const auto read = [&](bool reflect) {
    ssr->SetParameter("ReflectionIntensity", value::Num(reflect ? 1 : 0));
    Frame();
    return *SharedDevice().ReadPixels(gpu_->TargetOf(*two));
  };
  // Declarators are evaluated from left to right, so the frame without the reflection is drawn and
  // read before the one with it.
  const gpu::Image without = read(false), with = read(true);
  // Column 32 and row 45 lie in the part of the floor that mirrors the card, columns 23 to 41 and
  // rows 36 to 56.
  EXPECT_GE(with.at(32, 45)[0], without.at(32, 45)[0] + 40) << "the floor below the card";
  for (const auto& effect : {ssr, second, first}) camera_->DeletePostEffect(effect);
  camera_->AttachRenderTarget(target_);
}

TEST_F(Reflection, AFieldOfTheWrongKindOrAMissingMaterialLeavesTheEffectDrawing) {
  FloorAndCard();
  {
    tamrixcore::PostEffectPtr ssr = Effect(kSsr);
    corelib::LogCapture log;
    // Text and a vector go into fields the effect reads as numbers. It draws on with the earlier
    // values, one iteration and intensity 1, hence five draws.
    ssr->SetParameter("BlurStrength", Value(std::string("lots")));
    ssr->SetParameter("ReflectionIntensity", Value(maths::vector3(1, 2, 3)));
    for (int i = 0; i < 2; ++i) {
      const std::vector<RecordedEvent> draws = RecordFrame(ssr);
      ASSERT_EQ(draws.size(), 5u);
      EXPECT_EQ(As<float>(draws[4].uniforms.at("_Intensity")), 1.0f);
    }
    // Two frames read each bad field, but the log names it once, so a lasting wrong value does not
    // fill the log.
    EXPECT_EQ(log.Count("BlurStrength"), 1u);
    EXPECT_EQ(log.Count("ReflectionIntensity"), 1u);
    // The field itself keeps what was written; the number the effect goes on using is held apart
    // from it.
    EXPECT_EQ(ssr->GetParameter("BlurStrength"), Value(std::string("lots")));
    camera_->DeletePostEffect(ssr);
  }
  // Taken once the first effect is gone: the plain scene, which the effect without its collect
  // material must leave as it is.
  const gpu::Image scene = Frame();
  corelib::LogCapture log;
  tamrixcore::PostEffectPtr ssr;
  {
    // The file is missing just while the effect is created. The root is whole again before the
    // frame below, so what that frame shows was settled at creation.
    RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), "comm:", folder_.path(),
                        "documents/material/screen_space_reflection/collect.material");
    ssr = Effect(kSsr);
  }
  EXPECT_GE(log.Count("collect.material"), 1u);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), scene, 1, "ssr_missing_material"));
  camera_->DeletePostEffect(ssr);
}

}  // namespace
}  // namespace glimmora::posteffect::testing
