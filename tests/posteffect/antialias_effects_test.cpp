// The anti-aliasing effects: "fxaa" on Scene, "fxaa_console", "fxaa_quality" and "mlaa" on the
// camera's own image; their queues, constants, thresholds and targets, the passes of "mlaa" and its
// shared slot names, what each does to a hard edge at 30 degrees and to a flat frame, and how they
// draw on when a file of theirs cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <variant>

#include "effect_fixture.h"
#include "engine/content/post_effect_parameters.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/shader_entity.h"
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

const std::string kFxaa = ScriptPath("fxaa");
const std::string kConsole = ScriptPath("fxaa_console");
const std::string kQuality = ScriptPath("fxaa_quality");
const std::string kMlaa = ScriptPath("mlaa");

// White above a line through the picture's centre rising at 30 degrees, black below (rows counted
// from the top, y growing down).
bool WhiteAt(double x, double y) {
  // Subtracting y from the centre turns downward rows into upward height. With tan 30 degrees
  // about 0.577, a point 10 texels right of the centre is white when it lies more than about 5.77
  // texels above it.
  return (kSize / 2.0 - y) > std::tan(M_PI / 6) * (x - kSize / 2.0);
}

gpu::Image Slanted() {
  gpu::Image image = gpu::MakeImage(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t* p = image.at(x, y);
      // The half-texel offset tests the pixel's centre. Each pixel is either 0 or 255, so a grey
      // in a later frame comes from the drawing and not from this picture.
      p[0] = p[1] = p[2] = WhiteAt(x + 0.5, y + 0.5) ? 255 : 0;
      p[3] = 255;
    }
  return image;
}

// How far (in texels) the pixel's centre lies from the line.
double FromEdge(int x, int y) {
  const double slope = std::tan(M_PI / 6);
  // The vertical gap to the line is divided by sqrt(1 + slope²), about 1.155 here, to get the
  // perpendicular distance. A pixel about 3.46 rows off the line is thus 3 texels away.
  return std::abs((kSize / 2.0 - (y + 0.5)) - slope * (x + 0.5 - kSize / 2.0)) / std::sqrt(1 + slope * slope);
}

// Reads what the device holds for the material, not the effect's own parameter. The result is
// empty when the device has no such value, which the quality case below relies on.
std::optional<gpu::UniformValue> Uniform(gpu::MaterialHandle material, const char* name) {
  return SharedDevice().GetParameter(material, name);
}

// Fixture that puts a recorder in front of the shared device. Drawing goes through the recorder,
// so a frame's draws can be listed, while uniforms, formats and sizes are read from the shared
// device directly. The recorder is a member of this class and is built after the EffectTest base,
// so the base constructor cannot use it.
class AntiAliasing : public EffectTest {
 protected:
  gpu::IDevice& DrawingDevice() override { return recorder_; }
  // Makes a second camera on the first call and reuses it for the rest of the test. The tests that
  // change the framework's resolution hang their effect here. The script path is pushed as
  // metadata before CreateResource, which needs it to find the script.
  tamrixcore::PostEffectPtr OnOutput(const std::string& script) {
    if (!output_) output_ = glimmora::testing::OrthoCamera(scene_, "output", 1);
    tamrixcore::PostEffectPtr effect = output_->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(script));
    // An ASSERT cannot be used in a function that returns a value, so a failure is reported here
    // and the effect is still returned.
    EXPECT_TRUE(effect->CreateResource()) << script;
    return effect;
  }
  // Draws one frame and returns the draws made with the effect's own materials. Draws by other
  // materials are dropped and the order is kept, so index 0 is the effect's first pass. A material
  // used in two passes appears twice.
  std::vector<RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }

  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
  tamrixcore::CameraPtr output_;
};

TEST_F(AntiAliasing, FxaaSamplesWithTheViewsTexelAndItsThreeConstants) {
  tamrixcore::PostEffectPtr fxaa = OnOutput(kFxaa);
  EXPECT_EQ(fxaa->Queue(), 311);
  EXPECT_EQ(fxaa->GetParameter("queue"), value::Int(311));
  EXPECT_TRUE(fxaa->RegisteredParameters().empty());
  const gpu::MaterialHandle material = GpuMaterial(fxaa);
  // No frame has been drawn by this test yet, so these values must already be on the material once
  // the effect is created.
  EXPECT_EQ(Uniform(material, "PIXEL_OFFSETS"),
            gpu::UniformValue(maths::vector2(1.0f / kSize, 1.0f / kSize)));
  EXPECT_EQ(Uniform(material, "FXAA_REDUCE_MIN"), gpu::UniformValue(1.0f / 64.0f));
  EXPECT_EQ(Uniform(material, "FXAA_REDUCE_MUL"), gpu::UniformValue(0.25f));
  EXPECT_EQ(Uniform(material, "FXAA_SPAN_MAX"), gpu::UniformValue(16.0f));
  Frame();
  ASSERT_TRUE(engine_.GetFramework().SetResolution({1080, 1920}));
  Frame();
  // Width and height differ, so swapped axes would show: x is 1/1080 and y is 1/1920. The value is
  // read after a frame has been drawn at the new resolution.
  EXPECT_EQ(Uniform(material, "PIXEL_OFFSETS"), gpu::UniformValue(maths::vector2(1.0f / 1080, 1.0f / 1920)));
  // SetQueue writes "Queue" and leaves the effect's own `queue`.
  engine::SetQueue(*fxaa, 7);
  EXPECT_EQ(fxaa->Queue(), 7);
  EXPECT_EQ(fxaa->GetParameter("Queue"), value::Int(7));
  EXPECT_EQ(fxaa->GetParameter("queue"), value::Int(311));
  output_->DeletePostEffect(fxaa);
  ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
}

TEST_F(AntiAliasing, TheConsoleAndQualityMembersPushTheirFieldsEveryFrameFromAPinnedFloatCopy) {
  struct Case {
    // Refers to one of the path constants at the top of the file, which outlive the loop.
    const std::string& script;
    bool sharpness;
  };
  for (const Case& c : {Case{kConsole, true}, Case{kQuality, false}}) {
    SCOPED_TRACE(c.script);
    tamrixcore::PostEffectPtr effect = OnOutput(c.script);
    EXPECT_EQ(effect->Queue(), 311);
    EXPECT_EQ(effect->GetParameter("queue"), value::Int(311));
    EXPECT_TRUE(effect->RegisteredParameters().empty());
    EXPECT_EQ(effect->GetParameter("relative_threshold"), Value(maths::vector1{0.125f}));
    EXPECT_EQ(effect->GetParameter("absolute_threshold"), Value(maths::vector1{0.0312f}));
    EXPECT_EQ(effect->GetParameter("sharpness").isNil(), !c.sharpness);
    std::vector<RecordedEvent> draws = RecordFrame(effect);
    // The first draw fills the copy of the camera's image and the second smooths it, so the copy
    // is draw 0's target and the smoothing material belongs to draw 1.
    ASSERT_EQ(draws.size(), 2u);
    const gpu::RenderTargetHandle copy = draws[0].target;
    // The expected format follows the device the test runs on: packed float where float targets
    // are available, half float otherwise.
    EXPECT_EQ(SharedDevice().GetTargetFormat(copy), SharedDevice().Features().float_targets
                                                        ? gpu::PixelFormat::RG11B10F
                                                        : gpu::PixelFormat::RGBA16F);
    const gpu::MaterialHandle antialias = draws[1].material;
    if (c.sharpness) {
      EXPECT_EQ(Uniform(antialias, "FXAA_SHARPNESS"), gpu::UniformValue(8.0f));
    }
    // Set for both members on purpose. The quality member has no such field, so the parameter must
    // not turn into a uniform there.
    effect->SetParameter("sharpness", Value(maths::vector1{4.0f}));
    effect->SetParameter("relative_threshold", Value(maths::vector1{0.25f}));
    // The changed parameters are looked for on the material after this further frame, which is
    // when the fields are pushed again.
    draws = RecordFrame(effect);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(Uniform(antialias, "FXAA_RELATIVE_LUMA_THRESHOLD"), gpu::UniformValue(0.25f));
    if (c.sharpness) {
      EXPECT_EQ(Uniform(antialias, "FXAA_SHARPNESS"), gpu::UniformValue(4.0f)) << "from the next frame";
    } else {
      EXPECT_FALSE(Uniform(antialias, "FXAA_SHARPNESS")) << "never written";
    }
    ASSERT_TRUE(engine_.GetFramework().SetResolution({96, 80}));
    draws = RecordFrame(effect);
    ASSERT_EQ(draws.size(), 2u);
    // The same id and the old size together show that the copy was neither replaced nor resized
    // when the output became 96 by 80.
    EXPECT_EQ(draws[0].target.id, copy.id);
    EXPECT_EQ(SharedDevice().GetTargetSize(copy), (gpu::TextureSize{kSize, kSize}))
        << "pinned at its first size";
    output_->DeletePostEffect(effect);
    // The next case expects its copy to be kSize by kSize. Left at 96 by 80, the resolution would
    // give that copy another first size and fail the check above.
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
  }
}

TEST_F(AntiAliasing, WithTheFloatFallbackForcedTheCopyIsHalfFloat) {
  // The restriction has to be in place before the effect is made and draws, so that the copy's
  // format is chosen under it.
  SharedDevice().RestrictFeatures({false, true, true});
  tamrixcore::PostEffectPtr effect = OnOutput(kQuality);
  const std::vector<RecordedEvent> draws = RecordFrame(effect);
  // Lifted before the first ASSERT, since a failing ASSERT leaves the test at once and the shared
  // device would stay restricted for the tests that follow.
  SharedDevice().RestrictFeatures({true, true, true});
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(SharedDevice().GetTargetFormat(draws[0].target), gpu::PixelFormat::RGBA16F);
}

TEST_F(AntiAliasing, MlaaDrawsFourPassesFromOriginalAndSharesItsSlotNames) {
  tamrixcore::PostEffectPtr mlaa = Effect(kMlaa);
  EXPECT_EQ(mlaa->Queue(), 310);
  EXPECT_EQ(mlaa->GetParameter("Queue"), value::Int(310));
  EXPECT_TRUE(mlaa->RegisteredParameters().empty());
  // Three materials serve four draws, because the edge material is used for the first two.
  ASSERT_EQ(mlaa->GetMaterials().size(), 3u);
  auto& vocabulary = runtime::Current().Get<tamrixcore::ShaderEntity>();
  auto& slots = engine_.GetMaterialSystem();
  for (const char* name :
       {"TEXTURE_DIFFUSE_POINT", "TEXTURE_NEIGHBOR_BLEND", "TEXTURE_AREAMAP", "PIXEL_SIZE"}) {
    ASSERT_TRUE(vocabulary.Find(name)) << name;
    // Both tables must give a name the same slot number, because a caller may look the slot up in
    // the material system and set a material's parameter by that number, as the area map test
    // below does.
    EXPECT_EQ(*vocabulary.Find(name), slots.GetParameterSlot(name)) << name;
  }
  // Named before the frame is recorded, so that the lookups below can find these uniforms in the
  // recorded draws.
  recorder_.Watch({"TEXTURE_DIFFUSE", "TEXTURE_DIFFUSE_POINT", "TEXTURE_NEIGHBOR_BLEND", "PIXEL_SIZE"});
  std::vector<RecordedEvent> draws = RecordFrame(mlaa);
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(draws[0].material.id, draws[1].material.id) << "the edges drawn twice";
  EXPECT_NE(draws[0].target.id, draws[1].target.id);
  EXPECT_EQ(draws[3].target.id, gpu_->TargetOf(*target_).id);
  // A texture that was not recorded comes back as an empty handle, so a missing binding shows up
  // as a failed comparison below instead of a bad lookup.
  auto textureOf = [](const RecordedEvent& draw, const char* name) {
    const auto found = draw.uniforms.find(name);
    return found == draw.uniforms.end() ? gpu::TextureHandle{} : std::get<gpu::TextureHandle>(found->second);
  };
  // These checks follow the chain: both edge images feed the weight pass, one as TEXTURE_DIFFUSE
  // and the other as TEXTURE_DIFFUSE_POINT, and the weights feed the final blend, which draws into
  // the camera's target.
  EXPECT_EQ(recorder_.TargetOfColour(textureOf(draws[2], "TEXTURE_DIFFUSE")).id, draws[0].target.id);
  EXPECT_EQ(recorder_.TargetOfColour(textureOf(draws[2], "TEXTURE_DIFFUSE_POINT")).id, draws[1].target.id);
  EXPECT_EQ(recorder_.TargetOfColour(textureOf(draws[3], "TEXTURE_NEIGHBOR_BLEND")).id, draws[2].target.id);
  EXPECT_EQ(textureOf(draws[3], "TEXTURE_DIFFUSE"), textureOf(draws[0], "TEXTURE_DIFFUSE"))
      << "Original both";
  const auto sampling = [](gpu::RenderTargetHandle target) {
    return *SharedDevice().GetSampling(SharedDevice().GetAttachment(target, gpu::Attachment::Color0));
  };
  // The filter is what sets the two edge targets apart: the first is sampled linearly and the
  // second by nearest texel.
  EXPECT_EQ(sampling(draws[0].target).min_filter, gpu::Filter::Linear);
  EXPECT_EQ(sampling(draws[1].target).min_filter, gpu::Filter::Nearest);
  EXPECT_EQ(sampling(draws[2].target).min_filter, gpu::Filter::Nearest);
  EXPECT_EQ(sampling(draws[2].target).wrap_s, gpu::Wrap::ClampToEdge);
  camera_->DeletePostEffect(mlaa);
}

TEST_F(AntiAliasing, AResizeChangesOnlyMlaasPixelSize) {
  tamrixcore::PostEffectPtr mlaa = OnOutput(kMlaa);
  std::vector<RecordedEvent> before = RecordFrame(mlaa);
  ASSERT_EQ(before.size(), 4u);
  ASSERT_TRUE(engine_.GetFramework().SetResolution({96, 80}));
  std::vector<RecordedEvent> after = RecordFrame(mlaa);
  ASSERT_EQ(after.size(), 4u);
  // The loop stops at three because the fourth pass draws to the output and not to a target of the
  // effect's own.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(after[i].target.id, before[i].target.id) << "pass " << i + 1;
  // Each material has to follow the new size, since the passes step by texel: 1/96 across and 1/80
  // down.
  for (std::size_t i = 0; i < mlaa->GetMaterials().size(); ++i)
    EXPECT_EQ(Uniform(GpuMaterial(mlaa, i), "PIXEL_SIZE"),
              gpu::UniformValue(maths::vector2(1.0f / 96, 1.0f / 80)));
  output_->DeletePostEffect(mlaa);
  ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
}

TEST_F(AntiAliasing, MlaaIsFoundByItsFileNameUnderEitherFolderAndAnUnknownNameIsRefused) {
  tamrixcore::PostEffectPtr utility = Effect("comm:script/tamrixutility/posteffect/mlaa");
  EXPECT_EQ(utility->Queue(), 310);
  EXPECT_EQ(utility->GetMaterials().size(), 3u);
  Show(Slanted());
  const gpu::Image byUtility = Frame();
  // Removed before the other path is tried, so that the next frame is smoothed once and can be
  // compared with a tolerance of 0.
  camera_->DeletePostEffect(utility);
  tamrixcore::PostEffectPtr library = Effect(kMlaa);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), byUtility, 0, "the same effect"));
  // Capturing starts after both good paths have loaded, so the count covers what the unknown names
  // log: at least one line for each of the two.
  corelib::LogCapture log;
  for (const char* unknown :
       {"comm:script/tamrixutility/posteffect/nosuch", "comm:script/tamrixengine/posteffect/nosuch"})
    camera_->DeletePostEffect(Effect(unknown, false));
  EXPECT_GE(log.Count("nosuch"), 2u);
  // The effect made from kMlaa is still on the camera, so refusing the unknown names must leave
  // its picture exactly as it was.
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), byUtility, 0, "the other effects run on"));
}

// The filter script mlaamain binds the area map once more from outside, on the blend-weight material
// through the engine: the same image leaves the picture as it was, byte for byte.
TEST_F(AntiAliasing, BindingTheSameAreaMapAgainChangesNothing) {
  Show(Slanted());
  tamrixcore::PostEffectPtr mlaa = Effect(kMlaa);
  const gpu::Image first = Frame();
  auto areaMap = std::make_shared<tamrixcore::TextureEntity>();
  areaMap->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST,
      "comm:/documents/texture/mlaa/areamap32.png"));
  // A synchronous job has the texture loaded when CreateResource returns. Loaded later, it might
  // not yet be in use in the frame compared below.
  areaMap->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  ASSERT_TRUE(areaMap->CreateResource());
  const tamrixcore::MaterialPtr weights = mlaa->GetMaterial("comm:/documents/material/blendweight.material");
  ASSERT_TRUE(weights);
  weights->SetParameter(engine_.GetMaterialSystem().GetParameterSlot("TEXTURE_AREAMAP"), Value(areaMap));
  const gpu::Image again = Frame();
  EXPECT_EQ(again.pixels, first.pixels);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(again, first, 0, "the same area map"));
  // The route reaches the effect: an empty map takes every weight away.
  weights->SetParameter(engine_.GetMaterialSystem().GetParameterSlot("TEXTURE_AREAMAP"),
                        Value(std::make_shared<tamrixcore::TextureEntity>()));
  // With no area map the picture has to equal the camera's image exactly. This shows that the
  // binding above reached the shader, so the unchanged frame was not just an ignored call.
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 0, "no weights"));
  // Guards the check above: had the first frame been unsmoothed already, matching the plain
  // picture would prove nothing.
  EXPECT_NE(first.pixels, picture_.pixels);
}

// Each effect on a hard edge at 30 degrees: some pixels along the edge take values between the two
// sides, pixels three or more texels from it keep theirs; a flat frame stays as it is, within what
// the packed-float copy of the console and quality members keeps (R11F_G11F_B10F has 6 bits of
// mantissa in red and green and 5 in blue, and the conversion rounds down: up to 4 levels in blue).
TEST_F(AntiAliasing, EachSoftensASlantedHardEdgeAndLeavesFlatAreasAlone) {
  struct Case {
    const std::string& script;
    int flat;  // the tolerance on a flat frame
  };
  for (const Case& c : {Case{kFxaa, 1}, Case{kConsole, 4}, Case{kQuality, 4}, Case{kMlaa, 1}}) {
    const std::string* script = &c.script;
    SCOPED_TRACE(*script);
    Show(Slanted());
    tamrixcore::PostEffectPtr effect = Effect(*script);
    const gpu::Image out = Frame();
    ASSERT_EQ(out.width, kSize);
    int between = 0;
    // The two outermost rows and columns are left out of the check.
    for (int y = 2; y < kSize - 2; ++y)
      for (int x = 2; x < kSize - 2; ++x) {
        const int v = out.at(x, y)[0];
        // Pixels at least 3 texels away may differ by 1 level at most. Nearer ones count as
        // softened from 40 to 215, so 128 counts while 20, still close to black, does not.
        if (FromEdge(x, y) >= 3.0) {
          ASSERT_NEAR(v, picture_.at(x, y)[0], 1) << x << "," << y;
        } else if (v >= 40 && v <= 215) {
          ++between;
        }
      }
    EXPECT_GE(between, 8) << "intermediate values along the edge";
    // The same effect instance now gets a flat picture, which also replaces picture_ for the
    // comparison. The three channels differ, so an error in a single channel or a swap would be
    // seen.
    Show(glimmora::testing::Solid(kSize, kSize, 90, 150, 210));
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, c.flat, "a flat frame"));
    // Without this the next case would run with two anti-aliasing effects on the camera.
    camera_->DeletePostEffect(effect);
  }
}

// An inversion at queue 100 before the anti-aliasing: fxaa smooths the inverted picture, the others
// smooth the camera's own image, as if there were no inversion.
TEST_F(AntiAliasing, OnlyFxaaSeesWhatTheChainDrewBeforeIt) {
  Show(Slanted());
  struct Case {
    const std::string& script;
    bool readsScene;
  };
  for (const Case& c :
       {Case{kFxaa, true}, Case{kConsole, false}, Case{kQuality, false}, Case{kMlaa, false}}) {
    SCOPED_TRACE(c.script);
    tamrixcore::PostEffectPtr effect = Effect(c.script);
    const gpu::Image alone = Frame();
    // Made after the anti-aliasing effect but drawn before it: the queue decides the order, 100
    // against 310 or 311, not the order of creation.
    tamrixcore::PostEffectPtr invert = Effect(ScriptPath("invert"));
    invert->SetParameter("blendFactor", Value(maths::vector1{100.0f}));
    const gpu::Image inverted = Frame();
    if (c.readsScene) {
      // Every fifth pixel in each direction is sampled, and those near the edge are skipped
      // because smoothing changes them. Elsewhere white 255 must become 0 and black 0 must become
      // 255.
      for (int y = 0; y < kSize; y += 5)
        for (int x = 0; x < kSize; x += 5)
          if (FromEdge(x, y) >= 3.0) {
            ASSERT_NEAR(inverted.at(x, y)[0], 255 - picture_.at(x, y)[0], 1) << x << "," << y;
          }
    } else {
      // The frame with the inversion must match the one taken without it, which means the effect
      // read the camera's image and drew over the inverted one.
      EXPECT_TRUE(glimmora::testing::ImagesMatch(inverted, alone, 2, "the camera's own image"));
    }
    camera_->DeletePostEffect(invert);
    camera_->DeletePostEffect(effect);
  }
}

// A copy of the files mlaa reads beneath a comm: folder of the test's own, less the ones named.
class MlaaFiles : public EffectTest {
 protected:
  // Builds the reduced folder from whatever comm: points to at the time of the call and then
  // points comm: at it. The real root therefore has to be in place on entry.
  void Without(std::initializer_list<const char*> missing) {
    const std::filesystem::path from = runtime::Current().Get<corelib::IFileSystem>().GetRoot("comm:");
    const std::filesystem::path to = folder_.path() / "comm";
    // Clears the copy made for an earlier case, so that a file copied then cannot stand in for the
    // one now left out.
    std::filesystem::remove_all(to);
    for (const char* file :
         {"documents/material/edgedetection.material", "documents/material/blendweight.material",
          "documents/material/neighborblend.material", "documents/material/imageblit.material",
          "documents/material/shaders/transform.shader", "documents/material/shaders/mlaa.shader",
          "documents/material/shaders/sampling.shader", "documents/material/shaders/outputs.shader",
          "documents/texture/mlaa/areamap32.png"}) {
      // The names are compared as text through std::string, because comparing two const char*
      // values would compare addresses.
      if (std::find_if(missing.begin(), missing.end(),
                       [&](const char* m) { return std::string(m) == file; }) != missing.end())
        continue;
      // copy_file does not create folders, so the parent has to exist first.
      std::filesystem::create_directories((to / file).parent_path());
      std::filesystem::copy_file(from / file, to / file);
    }
    files_.SetRoot("comm:", to.string());
  }
  // The effect made while comm: is the copy; the frame drawn with the real one again.
  tamrixcore::PostEffectPtr MadeWithout(std::initializer_list<const char*> missing) {
    // Taken before Without, which changes the root.
    const std::string real = files_.GetRoot("comm:");
    Without(missing);
    tamrixcore::PostEffectPtr effect = Effect(kMlaa);
    // Restored so that the next case copies from the real files. Otherwise its source would be the
    // very folder that Without empties first.
    files_.SetRoot("comm:", real);
    return effect;
  }
  // This is the runtime's own file system, not a private one, so a changed root applies to
  // whatever reads comm: until it is put back.
  corelib::IFileSystem& files_ = runtime::Current().Get<corelib::IFileSystem>();
};

TEST_F(MlaaFiles, AFileThatCannotBeReadIsLoggedWithItsPathAndTheEffectDrawsOn) {
  Show(Slanted());
  struct Case {
    const char* missing;
    const char* logged;
  };
  for (const Case& c : {Case{"documents/texture/mlaa/areamap32.png", "areamap32.png"},
                        Case{"documents/material/neighborblend.material", "neighborblend.material"}}) {
    SCOPED_TRACE(c.missing);
    // Starts before the effect is made, because the missing file is reported while the effect is
    // being created.
    corelib::LogCapture log;
    tamrixcore::PostEffectPtr mlaa = MadeWithout({c.missing});
    EXPECT_GE(log.Count(c.logged), 1u);
    // Kept as the baseline before any frame is drawn. Two frames later the count must be the same,
    // so a message repeated while drawing would fail the test.
    const std::size_t lines = log.Count(c.logged);
    const gpu::Image out = Frame();
    Frame();
    EXPECT_EQ(log.Count(c.logged), lines) << "logged once";
    // Either missing file, the area map or the blend material, must end in the plain camera image,
    // to within one level.
    EXPECT_TRUE(glimmora::testing::ImagesMatch(out, picture_, 1, "the camera's image, unsmoothed"));
    camera_->DeletePostEffect(mlaa);
  }
}

}  // namespace
}  // namespace glimmora::posteffect::testing
