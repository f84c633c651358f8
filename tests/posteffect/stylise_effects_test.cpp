// The sharpening, edge-preserving smoothing and skin-brightening effects on pixels: "laplacesharp"
// adds a fortieth of the host's strength times the 4-neighbour Laplacian, "mopi" smooths grain and
// keeps steps, "skinbright" maps the picture through its table and mixes it in by `intensity`;
// their queues, published names, size uniforms and table loads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "effect_fixture.h"
#include "engine/content/post_effect_parameters.h"
#include "platform/corelib/log.h"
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

const std::string kSharpen = ScriptPath("laplacesharp");
const std::string kMopi = ScriptPath("mopi");
const std::string kSkinBright = ScriptPath("skinbright");

float UniformFloat(gpu::MaterialHandle material, const char* name) {
  const auto value = glimmora::testing::SharedDevice().GetParameter(material, name);
  if (!value || !std::holds_alternative<float>(*value)) return NAN;
  return std::get<float>(*value);
}

maths::vector2 UniformPair(gpu::MaterialHandle material, const char* name) {
  const auto value = glimmora::testing::SharedDevice().GetParameter(material, name);
  if (!value || !std::holds_alternative<maths::vector2>(*value)) return {NAN, NAN};
  return std::get<maths::vector2>(*value);
}

// A vertical step: `left` up to x = 31, `right` from x = 32, all channels alike.
gpu::Image Step(uint8_t left, uint8_t right) {
  return Halves({left, left, left}, {right, right, right});
}

class StyliseEffects : public EffectTest {
 protected:
  // The size uniform of an effect on a camera that draws into the output (whose size is the
  // framework's), before and after the view is resized.
  void ExpectSizeFollowsTheView(const std::string& script, const char* uniform) {
    tamrixcore::CameraPtr output = glimmora::testing::OrthoCamera(scene_, "output", 1);
    tamrixcore::PostEffectPtr effect = output->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(script));
    ASSERT_TRUE(effect->CreateResource());
    const gpu::MaterialHandle material = GpuMaterial(effect);
    Frame();
    EXPECT_EQ(UniformPair(material, uniform), maths::vector2(kSize, kSize));
    ASSERT_TRUE(engine_.GetFramework().SetResolution({96, 80}));
    Frame();
    EXPECT_EQ(UniformPair(material, uniform), maths::vector2(96, 80)) << "the next frame's size";
  }
};

TEST_F(StyliseEffects, EachAnswersItsQueueAndPublishesExactlyItsNames) {
  struct Case {
    const std::string& script;
    int queue;
    std::vector<std::string> published;
  };
  const Case cases[] = {
      {kSharpen, 310, {"sharpStrength"}}, {kMopi, 310, {"sigma_r"}}, {kSkinBright, 150, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    tamrixcore::PostEffectPtr effect = Effect(c.script);
    EXPECT_EQ(effect->Queue(), c.queue);
    EXPECT_EQ(effect->GetParameter("Queue"), value::Int(c.queue));
    EXPECT_EQ(effect->RegisteredParameters(), c.published);
    // A new queue moves the effect and is written to its field; an unpublished field is kept.
    engine::SetQueue(*effect, 5);
    EXPECT_EQ(effect->Queue(), 5);
    EXPECT_EQ(effect->GetParameter("Queue"), value::Int(5));
    engine::SetParameter(*effect, "unpublished", value::Num(2));
    Frame();
    EXPECT_EQ(effect->GetParameter("unpublished"), value::Num(2));
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(StyliseEffects, SharpeningAddsAFortiethOfTheStrengthTimesTheLaplacianFromTheNextFrame) {
  Show(Step(64, 192));
  tamrixcore::PostEffectPtr sharpen = Effect(kSharpen);
  const gpu::MaterialHandle material = GpuMaterial(sharpen);
  EXPECT_EQ(sharpen->GetParameter("sharpStrength"), Value(maths::vector1{0.0f}));
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 1, "strength 0 draws the picture as it is"));
  EXPECT_EQ(UniformPair(material, "TARGETSIZE"), maths::vector2(kSize, kSize));
  struct Case {
    Value strength;
    float uniform;
    int dark, light;  // the pixels beside the edge: 64 - s * 128 and 192 + s * 128
  };
  const Case cases[] = {{Value(maths::vector1{10.0f}), 0.25f, 32, 224},
                        {Value(maths::vector1{20.0f}), 0.5f, 0, 255},
                        {value::Num(40), 1.0f, 0, 255},
                        {Value(maths::vector1{5.0f}), 0.125f, 48, 208}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uniform);
    sharpen->SetParameter("sharpStrength", c.strength);
    const gpu::Image out = Frame();
    EXPECT_FLOAT_EQ(UniformFloat(material, "SHARPEN_STRENGTH"), c.uniform);
    const int y = kSize / 2;
    EXPECT_NEAR(out.at(31, y)[0], c.dark, 2);
    EXPECT_NEAR(out.at(32, y)[0], c.light, 2);
    EXPECT_NEAR(out.at(8, y)[0], 64, 1) << "flat areas stay";
    EXPECT_NEAR(out.at(56, y)[0], 192, 1);
  }
  camera_->DeletePostEffect(sharpen);
  ExpectSizeFollowsTheView(kSharpen, "TARGETSIZE");
}

// Grain of +-24 over a flat 128 on the left; a step of 100 levels (78 | 178) on the right.
gpu::Image NoisyPatchAndStep() {
  gpu::Image image = gpu::MakeImage(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t* p = image.at(x, y);
      const int grain = ((x * 7 + y * 13) % 5 - 2) * 12;
      const int v = x < 24 ? 128 + grain : (x < 44 ? 78 : 178);
      p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
      p[3] = 255;
    }
  return image;
}

double Variance(const gpu::Image& image, int x0, int x1) {
  double sum = 0, squares = 0;
  int n = 0;
  for (int y = 8; y < kSize - 8; ++y)
    for (int x = x0; x < x1; ++x) {
      const double v = image.at(x, y)[0];
      sum += v;
      squares += v * v;
      ++n;
    }
  const double mean = sum / n;
  return squares / n - mean * mean;
}

TEST_F(StyliseEffects, EdgePreservingSmoothingTakesGrainOffAndKeepsAStep) {
  Show(NoisyPatchAndStep());
  tamrixcore::PostEffectPtr mopi = Effect(kMopi);
  EXPECT_EQ(mopi->GetParameter("sigma_r"), Value(maths::vector1{0.3f}));
  const gpu::Image out = Frame();
  ASSERT_EQ(out.width, kSize);
  EXPECT_LT(Variance(out, 6, 18), Variance(picture_, 6, 18) * 0.5) << "the grain is smoothed";
  const int y = kSize / 2;
  const int step = out.at(46, y)[0] - out.at(41, y)[0];
  EXPECT_NEAR(step, 100, 10) << "the step keeps its height";
  const gpu::MaterialHandle material = GpuMaterial(mopi);
  EXPECT_FLOAT_EQ(UniformFloat(material, "BSIGMA"), 0.3f);
  mopi->SetParameter("sigma_r", Value(maths::vector1{0.05f}));
  Frame();
  EXPECT_FLOAT_EQ(UniformFloat(material, "BSIGMA"), 0.05f);
  // Made from the path the file service assembled, found by its prefixed path as well.
  EXPECT_EQ(mopi->GetMaterial("comm:documents/material/mopi.material"), mopi->GetMaterials().at(0));
  camera_->DeletePostEffect(mopi);
  ExpectSizeFollowsTheView(kMopi, "iResolution");
}

TEST_F(StyliseEffects, SkinBrightnessMapsThePictureAndMixesItInByIntensity) {
  Show(Step(64, 192));
  tamrixcore::PostEffectPtr bright = Effect(kSkinBright);
  EXPECT_EQ(bright->GetParameter("lutPath"), Value("docs:beauty/lut.png"));
  EXPECT_EQ(bright->GetParameter("intensity"), value::Num(1.0));
  // The default table lifts each channel c to c + 0.2 c (1 - c).
  auto lift = [](double v) { return 255 * (v / 255 + 0.2 * v / 255 * (1 - v / 255)); };
  gpu::Image out = Frame();
  EXPECT_NEAR(out.at(8, 8)[0], lift(64), 2);
  EXPECT_NEAR(out.at(56, 8)[0], lift(192), 2);

  bright->SetParameter("lutPath", Value(WriteImage("identity.png", SquareTable(Identity))));
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 2, "an identity table at intensity 1 keeps the frame"));

  const std::string swap = WriteImage("swap.png", SquareTable(SwapRedBlue));
  Show(glimmora::testing::Solid(kSize, kSize, 200, 100, 20));
  bright->SetParameter("lutPath", Value(swap));
  out = Frame();
  EXPECT_NEAR(out.at(8, 8)[0], 20, 2) << "a new table shows from the frame it is set for";
  EXPECT_NEAR(out.at(8, 8)[2], 200, 2);

  bright->SetParameter("intensity", value::Num(0.5));
  out = Frame();
  EXPECT_NEAR(out.at(8, 8)[0], 110, 2) << "a new intensity reaches the blend at the next frame";
  bright->SetParameter("intensity", Value(maths::vector1{0.0f}));
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 2, "intensity 0"));
  bright->SetParameter("intensity", value::Num(1.0));

  // The same path again loads nothing: the file is not read, though it changed on disk.
  WriteImage("swap.png", SquareTable(Identity));
  bright->SetParameter("lutPath", Value(swap));
  out = Frame();
  EXPECT_NEAR(out.at(8, 8)[0], 20, 2);

  // A table that cannot be loaded is logged once, and the table bound before stays.
  corelib::LogCapture log;
  bright->SetParameter("lutPath", Value(folder_ / "missing.png"));
  for (int frame = 0; frame < 3; ++frame) {
    out = Frame();
    EXPECT_NEAR(out.at(8, 8)[0], 20, 2) << "frame " << frame;
  }
  EXPECT_EQ(log.Count("missing.png"), 2u) << "one line of the file service, one of the effect";
}

}  // namespace
}  // namespace glimmora::posteffect::testing
