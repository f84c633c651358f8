// The host's described targets on the GPU device: a packed floating-point target keeps values above
// one (or falls back to half floats, then bytes, on a context without them, logged once), a scale is
// the fraction of the view the target keeps, a fractional size never rounds to nothing, a border
// clamp samples transparent black outside the texture, an empty texture entity samples transparent
// black, and a material path names one material however it is written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "effect_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"
#include "probe_effect.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"

namespace glimmora::posteffect::testing {
namespace {

// The same string goes to RegisterProbe and to Effect, so the effect a test creates is the one
// that runs script_.
const std::string kProbe = ScriptPath("probe");

// Two materials of the test's own: "value" writes VALUE (an unclamped colour) with no blending,
// "scaled" writes TEXTURE_DIFFUSE times SCALE, sampled at SAMPLE_AT (a texture coordinate).
constexpr const char* kShader = R"(#FRAGMENT
uniform vec4 VALUE;
uniform sampler2D TEXTURE_DIFFUSE;
uniform float SCALE;
uniform vec2 SAMPLE_AT;

void Value() {
  FRAGMENT_COLOR = VALUE;
}

void Scaled() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, SAMPLE_AT) * SCALE;
}
)";

// The shader path and the part name are spliced into a material document. The part serves twice,
// as the name of the definition and as the fragment function it calls, so it must match a function
// in kShader exactly. A test that sets neither parameter samples the centre of its texture at full
// strength, since SCALE defaults to 1 and SAMPLE_AT to 0.5 0.5.
std::string Material(const std::string& shader, const char* part) {
  return std::string("#include \"comm:documents/material/shaders/transform.shader\"\n#include \"") + shader +
         "\"\n#include \"comm:documents/material/shaders/outputs.shader\"\n#MATERIAL_DEFINE " + part +
         "\nRENDER_QUEUE = OPAQUE\nCOLOR_MASK = COLOR_RGBA\nALPAH_MODE = { ALPAH_OFF }\n"
         "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }\nSTENCIL_MODE = { STENCIL_OFF }\n"
         "VERTEX_SHADER = { \"TransformPosition\" }\nFRAGMENT_SHADER = { \"" +
         part + "\", \"OutputColor\" }\nPARAMETERS = { SCALE = 1, SAMPLE_AT = 0.5 0.5 }\n#END_DEFINE\n";
}

// Writes the shader and both materials to disk before a test runs, and holds the probe script
// whose callbacks the tests fill in. A test assigns initialize and process, registers the script
// under kProbe and then creates the effect, in that order.
class TargetForms : public EffectTest {
 protected:
  // The base is set up first because folder_ belongs to it.
  void SetUp() override {
    EffectTest::SetUp();
    const std::string shader = folder_ / "probe.shader";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and is complete on disk before a material that includes it is loaded.
    std::ofstream(shader) << kShader;
    value_ = folder_ / "value.material";
    scaled_ = folder_ / "scaled.material";
    std::ofstream(value_) << Material(shader, "Value");
    std::ofstream(scaled_) << Material(shader, "Scaled");
  }
  void TearDown() override {
    // The device is shared with other tests, so a restriction left in place would change what they
    // see. Doing this in TearDown restores the features even when a failed ASSERT ends the test
    // early. The three flags are float targets, half-float targets and border clamp.
    glimmora::testing::SharedDevice().RestrictFeatures({true, true, true});
    EffectTest::TearDown();
  }
  // Paths of the written files, not handles: a test's initialize turns them into materials through
  // the host.
  std::string value_, scaled_;
  // A member, so it outlives the locals that its callbacks capture by reference. A callback must
  // therefore not run once the test's or the iteration's handles have gone out of scope.
  ProbeScript script_;
};

// A value of 3.5 drawn into the described target, then a quarter of it into Output.
struct FloatCase {
  const char* what;
  // What the device may offer during the case, in the order float targets, half-float targets,
  // border clamp.
  gpu::ContextFeatures allowed;
  gpu::PixelFormat format;
  // With the value kept, 3.5 * 0.25 = 0.875, and 0.875 * 255 rounds to 223. With bytes, 3.5 is
  // clamped to 1 when it is stored, so 1 * 0.25 * 255 rounds to 64.
  int expected;  // Output's red channel
  // The line names the format that was refused, not the one used in its place. Null means that no
  // fallback line may appear.
  const char* logged;
};

TEST_F(TargetForms, APackedFloatTargetKeepsValuesAboveOneOrFallsBackWithOneLogLine) {
  const gpu::ContextFeatures offered = glimmora::testing::SharedDevice().Features();
  // The first case needs float targets and the second needs half-float ones, so a context without
  // either of them cannot give the expected formats.
  if (!offered.float_targets || !offered.half_float_targets)
    GTEST_SKIP() << "this context renders no floating-point colour";
  const FloatCase cases[] = {
      {"packed floats", {true, true, true}, gpu::PixelFormat::RG11B10F, 223, nullptr},
      {"half floats",
       {false, true, true},
       gpu::PixelFormat::RGBA16F,
       223,
       "R11F_G11F_B10F colour is not renderable"},
      {"bytes", {false, false, true}, gpu::PixelFormat::RGBA8, 64, "RGBA16F colour is not renderable"},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The restriction comes before the effect is created, because the target's format is already
    // settled when Effect returns.
    glimmora::testing::SharedDevice().RestrictFeatures(c.allowed);
    // Declared outside the callbacks because initialize fills the handles and process draws with
    // them later.
    gpu::RenderTargetHandle hdr;
    gpu::MaterialHandle value, scaled;
    script_.initialize = [&](EffectHost& host, maths::vector2 size) -> std::optional<int> {
      hdr = host.CreateRenderTarget(
          tamrixcore::ST_SWAP_A,
          tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, size, tamrixcore::PF_RG11B10FLOAT));
      value = host.CreateMaterial(value_);
      scaled = host.CreateMaterial(scaled_);
      host.SetParameter(value, host.NewParameterSlot(tamrixcore::UNIFORM, "VALUE"),
                        gpu::UniformValue(maths::vector4(3.5f, 3.5f, 3.5f, 1.0f)));
      // A quarter brings 3.5 below one, so Output can show whether the value survived in the
      // target; unscaled, a kept 3.5 and a clamped 1 would both read 255.
      host.SetParameter(scaled, host.NewParameterSlot(tamrixcore::UNIFORM, "SCALE"),
                        gpu::UniformValue(0.25f));
      return 100;
    };
    script_.process = [&](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle,
                          gpu::RenderTargetHandle, gpu::RenderTargetHandle output) {
      // The first pass fills the floating-point target and is ended before the second samples it,
      // since reading a texture while rendering into it gives undefined results.
      BeginRenderPass(context, hdr, tamrixcore::CF_COLOR);
      context.Draw(host.CreateRenderObject(), value);
      context.EndRenderPass();
      BeginRenderPass(context, output, tamrixcore::CF_COLOR);
      host.SetParameter(scaled, host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE"),
                        gpu::UniformValue(host.GetAttachment(hdr, tamrixcore::TA_COLOR_0)));
      context.Draw(host.CreateRenderObject(), scaled);
      context.EndRenderPass();
    };
    // Registered again for each case, after the callbacks have been replaced with ones that
    // capture this iteration's handles.
    RegisterProbe(kProbe, script_);
    // The capture has to exist before the effect does, as the fallback is logged while the target
    // is being created.
    corelib::LogCapture log;
    tamrixcore::PostEffectPtr probe = Effect(kProbe);
    EXPECT_EQ(glimmora::testing::SharedDevice().GetTargetFormat(hdr), c.format);
    const gpu::Image out = Frame();
    ASSERT_EQ(out.width, kSize);
    EXPECT_NEAR(out.at(kSize / 2, kSize / 2)[0], c.expected, 1);
    if (c.logged) {
      EXPECT_EQ(log.Count(c.logged), 1u);
      // A second target of the format falls back without another line.
      camera_->DeletePostEffect(Effect(kProbe));
      // Creating that second effect ran initialize again, so hdr, value and scaled now name its
      // objects. The first probe must not be drawn after this point.
      EXPECT_EQ(log.Count(c.logged), 1u);
    } else {
      EXPECT_EQ(log.Count("is not renderable"), 0u);
    }
    // Removed before the iteration ends, because its callbacks refer to handles that are about to
    // go out of scope.
    camera_->DeletePostEffect(probe);
  }
}

// The four forms: a tag and a size; a tag and a description; a tag, a description and a scale; a
// RenderTargetMetadata with a description (texture or buffer).
TEST_F(TargetForms, EveryFormMakesItsSizeAndAScaleIsTheFractionKeptOnAResize) {
  gpu::RenderTargetHandle plain, described, scaled, tiny, whole, buffered;
  script_.initialize = [&](EffectHost& host, maths::vector2 size) -> std::optional<int> {
    // With no scale given, the target follows the whole view: 64 by 64 at first, then 128 by 96.
    plain = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
    described = host.CreateRenderTarget(
        tamrixcore::ST_SWAP_UNIQUE,
        tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, size, tamrixcore::TF_NEAREST,
                                          tamrixcore::TF_NEAREST, 0));
    // The scale disagrees with the described height on purpose of the check: creation uses the
    // description, 64 / 4 = 16 both ways, while the resize uses the scale, 128 * 0.25 = 32 by 96 *
    // 0.5 = 48.
    scaled = host.CreateRenderTarget(
        tamrixcore::ST_SWAP_UNIQUE,
        tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, size / 4.0f, tamrixcore::PF_AUTO),
        maths::vector2(0.25f, 0.5f));
    // The described size is 64 / 64 / 4, a quarter of a pixel, which must become one pixel and not
    // an empty target.
    tiny = host.CreateRenderTarget(
        tamrixcore::ST_SWAP_UNIQUE,
        tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, size / 64.0f / 4.0f),
        maths::vector2(1.0f / 256.0f, 1.0f / 256.0f));
    whole = host.CreateRenderTarget(
        tamrixcore::RenderTargetMetadata(tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE,
                                         maths::vector4(size.x / 2, size.y / 2, 0, 0), size / 2.0f,
                                         maths::vector2(0.5f, 0.5f)),
        tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, size / 2.0f,
                                          tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
                                          tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, 0));
    buffered = host.CreateRenderTarget(
        tamrixcore::RenderTargetMetadata(tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE,
                                         maths::vector4(8, 8, 0, 0), maths::vector2(8, 8)),
        tamrixcore::TextureBufferMetadata(tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_REPEAT,
                                          tamrixcore::TW_REPEAT, tamrixcore::TF_NEAREST,
                                          tamrixcore::TF_NEAREST, maths::vector2(8, 8), {}));
    // Takes the target out of resizing, so it stays 8 by 8 when the view grows. Without this it
    // would have no reason to differ from the other targets.
    host.SetResizeviewFlag(buffered, false);
    return 100;
  };
  RegisterProbe(kProbe, script_);
  // On a camera that draws into the output, whose size is the framework's.
  tamrixcore::CameraPtr output = glimmora::testing::OrthoCamera(scene_, "output", 1);
  tamrixcore::PostEffectPtr probe = output->CreatePostEffect();
  // The path has to be pushed before CreateResource, which finds the script by it and runs
  // initialize.
  probe->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kProbe));
  ASSERT_TRUE(probe->CreateResource());
  gpu::IDevice& device = glimmora::testing::SharedDevice();
  struct Expected {
    const char* what;
    gpu::RenderTargetHandle target;
    gpu::TextureSize before, after;
  };
  // The table copies the handles, so it is built after CreateResource has filled them in.
  const Expected expected[] = {
      {"a tag and a size", plain, {64, 64}, {128, 96}},
      {"a description", described, {64, 64}, {128, 96}},
      {"a description and a scale", scaled, {16, 16}, {32, 48}},
      {"a quarter pixel", tiny, {1, 1}, {1, 1}},
      {"target metadata and a scale", whole, {32, 32}, {64, 48}},
      {"target metadata, pinned", buffered, {8, 8}, {8, 8}},
  };
  // Checked before the first frame, so these are the sizes made at creation and not the result of
  // a resize.
  for (const Expected& e : expected) EXPECT_EQ(device.GetTargetSize(e.target), e.before) << e.what;
  // The filter and wrap given in a description must reach the texture behind the target, both from
  // a plain texture description and from a buffer description.
  EXPECT_EQ(device.GetSampling(device.GetAttachment(described, gpu::Attachment::Color0))->min_filter,
            gpu::Filter::Nearest);
  EXPECT_EQ(device.GetSampling(device.GetAttachment(buffered, gpu::Attachment::Color0))->wrap_s,
            gpu::Wrap::Repeat);
  Frame();
  ASSERT_TRUE(engine_.GetFramework().SetResolution({128, 96}));
  Frame();
  for (const Expected& e : expected) EXPECT_EQ(device.GetTargetSize(e.target), e.after) << e.what;
  // 20 / 256 is about 0.08 of a pixel, which rounds to zero by itself, so just the minimum of one
  // keeps the target usable.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({20, 20}));
  Frame();
  EXPECT_EQ(device.GetTargetSize(tiny), (gpu::TextureSize{1, 1})) << "1/256 of 20 pixels rounds to 1, not 0";
}

TEST_F(TargetForms, ABorderClampSamplesTransparentBlackOutsideTheTexture) {
  if (!glimmora::testing::SharedDevice().Features().border_clamp)
    GTEST_SKIP() << "this context has no border clamp";
  // White throughout, so a sample inside the texture or clamped to its edge reads 255, while the
  // border reads 0.
  gpu::Image white = glimmora::testing::Solid(4, 4, 255, 255, 255);
  struct Case {
    const char* what;
    tamrixcore::TextureWrap wrap;
    bool allowed;
    maths::vector2 at;
    int red, alpha;
  };
  // The first row is the control, and the edge clamp row shows that the border and not the
  // coordinate makes the black. With the feature forced off, a border clamp behaves like an edge
  // clamp and reads white.
  const Case cases[] = {
      {"inside", tamrixcore::TW_CLAMP_TO_BORDER, true, {0.5f, 0.5f}, 255, 255},
      {"outside, border", tamrixcore::TW_CLAMP_TO_BORDER, true, {1.5f, 0.5f}, 0, 0},
      {"below, border", tamrixcore::TW_CLAMP_TO_BORDER, true, {0.5f, -0.5f}, 0, 0},
      {"outside, edge", tamrixcore::TW_CLAMP_TO_EDGE, true, {1.5f, 0.5f}, 255, 255},
      {"outside, border forced off", tamrixcore::TW_CLAMP_TO_BORDER, false, {1.5f, 0.5f}, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the texture's resource is created, so that its wrap mode is chosen under the
    // restriction.
    glimmora::testing::SharedDevice().RestrictFeatures({true, true, c.allowed});
    tamrixcore::TexturePtr texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
        tamrixcore::TU_STATIC, 1, false, c.wrap, c.wrap, tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST,
        maths::vector2(4, 4), white.pixels));
    texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    ASSERT_TRUE(texture->CreateResource());
    gpu::MaterialHandle scaled;
    script_.initialize = [&](EffectHost& host, maths::vector2) -> std::optional<int> {
      scaled = host.CreateMaterial(scaled_);
      host.SetParameter(scaled, host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE"),
                        value::Value(texture));
      // The coordinate is constant over the draw, so the whole output has one colour and it does
      // not matter which pixel is read.
      host.SetParameter(scaled, host.NewParameterSlot(tamrixcore::UNIFORM, "SAMPLE_AT"),
                        gpu::UniformValue(c.at));
      return 100;
    };
    script_.process = [&](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle,
                          gpu::RenderTargetHandle, gpu::RenderTargetHandle output) {
      // Half grey reads as about 128, which is neither 0 nor 255, so a draw that did nothing
      // cannot pass for a correct sample.
      BeginRenderPass(context, output, tamrixcore::CF_COLOR, {0.5f, 0.5f, 0.5f, 0.5f});
      context.Draw(host.CreateRenderObject(), scaled);
      context.EndRenderPass();
    };
    RegisterProbe(kProbe, script_);
    tamrixcore::PostEffectPtr probe = Effect(kProbe);
    const gpu::Image out = Frame();
    ASSERT_EQ(out.width, kSize);
    EXPECT_NEAR(out.at(3, 3)[0], c.red, 1);
    EXPECT_NEAR(out.at(3, 3)[3], c.alpha, 1);
    camera_->DeletePostEffect(probe);
  }
}

TEST_F(TargetForms, AnEmptyTextureEntitySamplesTransparentBlack) {
  gpu::MaterialHandle scaled;
  // No metadata is pushed and no resource is created, so the entity has no pixels when it is
  // bound.
  tamrixcore::TexturePtr empty = std::make_shared<tamrixcore::TextureEntity>();
  script_.initialize = [&](EffectHost& host, maths::vector2) -> std::optional<int> {
    scaled = host.CreateMaterial(scaled_);
    EXPECT_TRUE(host.SetParameter(scaled, host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE"),
                                  value::Value(empty)));
    return 100;
  };
  script_.process = [&](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle,
                        gpu::RenderTargetHandle, gpu::RenderTargetHandle output) {
    BeginRenderPass(context, output, tamrixcore::CF_COLOR, {0.5f, 0.5f, 0.5f, 0.5f});
    context.Draw(host.CreateRenderObject(), scaled);
    context.EndRenderPass();
  };
  RegisterProbe(kProbe, script_);
  Effect(kProbe);
  const gpu::Image out = Frame();
  ASSERT_EQ(out.width, kSize);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(out.at(10, 10)[c], 0) << "channel " << c;
}

TEST_F(TargetForms, AMaterialPathNamesOneMaterialHoweverItIsWritten) {
  tamrixcore::PostEffectPtr mlaa = Effect(ScriptPath("mlaa"));
  const std::string resolved = *runtime::Current().Get<corelib::IFileSystem>().PathAssembly(
      "comm:documents/material/edgedetection.material");
  const char* spellings[] = {"comm:documents/material/edgedetection.material",
                             "comm:/documents/material/edgedetection.material",
                             "documents/material/edgedetection.material"};
  const auto found = mlaa->GetMaterial(resolved);
  // Without this stop, a failed lookup would let the loop below pass by comparing null with null.
  ASSERT_NE(found, nullptr);
  for (const char* path : spellings) EXPECT_EQ(mlaa->GetMaterial(path), found) << path;
  // An unknown name must give null, which shows that the matches above come from the path and not
  // from a lookup that answers with some material regardless.
  EXPECT_EQ(mlaa->GetMaterial("comm:/documents/material/nosuch.material"), nullptr);
}

}  // namespace
}  // namespace glimmora::posteffect::testing
