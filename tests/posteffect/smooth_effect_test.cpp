// The skin smoothing "smooth": its nine passes, their targets and inputs, the intensity and the
// blur steps as the blend and the blurs receive them, bad field values, a missing material, and on
// real pixels: grainy skin loses its grain, saturated blue (no skin by the YCbCr test) and the edge
// between them stay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "missing_file.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/effect_catalogue.h"
#include "recorded_effect.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::RecordedEvent;
using value::Value;

const std::string kSmooth = ScriptPath("smooth");
const std::vector<std::string> kWatched = {"TEXTURE_DIFFUSE", "TEXTURE_ORIGIN",    "TEXTURE_BLUR",
                                           "TEXTURE_MASK",    "UNIFORM_INTENSITY", "GAUSSIAN_STEP"};

// The materials by position: frame blur across and down, high pass, skin test, mask blur across and
// down, blend.
enum SmoothMaterial : size_t { kFrameX = 0, kFrameY, kHighPass, kSkin, kMaskX, kMaskY, kBlend };

// The skin test of the skin mask: Cb in 77..127 and Cr in 133..173 of full-range BT.601 YCbCr, 1 well
// inside, 0 more than 4 levels outside.
bool ClearlySkin(maths::vector3 c) {
  const float cb = 128 - 0.168736f * c.x - 0.331264f * c.y + 0.5f * c.z;
  const float cr = 128 + 0.5f * c.x - 0.418688f * c.y - 0.081312f * c.z;
  return cb >= 81 && cb <= 123 && cr >= 137 && cr <= 169;
}
bool ClearlyNoSkin(maths::vector3 c) {
  const float cb = 128 - 0.168736f * c.x - 0.331264f * c.y + 0.5f * c.z;
  const float cr = 128 + 0.5f * c.x - 0.418688f * c.y - 0.081312f * c.z;
  return cb < 73 || cb > 131 || cr < 129 || cr > 177;
}

constexpr maths::vector3 kSkinColour{236, 196, 160};
constexpr maths::vector3 kBlue{12, 12, 230};
constexpr int kEdge = 40;  // skin left of it, blue from it on

// The same grain on every channel of skin and blue alike, -12..+12 in a pattern no 5-pixel tap
// spacing lines up with.
int Grain(int x, int y) {
  return ((x * 37 + y * 91) % 25) - 12;
}

gpu::Image SkinBesideBlue() {
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* p = image.at(x, y);
      const maths::vector3 colour = x < kEdge ? kSkinColour : kBlue;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(colour[c] + Grain(x, y));
    }
  return image;
}

// The variance of the red channel over columns [x0, x1), all rows but the outer eight.
double RedVariance(const gpu::Image& image, int x0, int x1) {
  double sum = 0, squares = 0;
  int n = 0;
  for (int y = 8; y < kSize - 8; ++y)
    for (int x = x0; x < x1; ++x) {
      const double r = image.at(x, y)[0];
      sum += r;
      squares += r * r;
      ++n;
    }
  const double mean = sum / n;
  return squares / n - mean * mean;
}

double MeanRed(const gpu::Image& image, int x0, int x1) {
  double sum = 0;
  int n = 0;
  for (int y = 8; y < kSize - 8; ++y)
    for (int x = x0; x < x1; ++x, ++n) sum += image.at(x, y)[0];
  return sum / n;
}

class SmoothEffect : public RecordedEffectTest {
 protected:
  // The effect on a camera drawing into the view, whose size the effect follows.
  tamrixcore::PostEffectPtr OnTheView() {
    tamrixcore::CameraPtr view = glimmora::testing::OrthoCamera(scene_, "view", 2);
    tamrixcore::PostEffectPtr effect = view->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kSmooth));
    EXPECT_TRUE(effect->CreateResource());
    Frame();  // the view's first size, which later sizes change
    return effect;
  }
  float Intensity(const RecordedEvent& blend) const {
    return UniformAt<float>(blend, "UNIFORM_INTENSITY", std::nanf(""));
  }
  std::vector<size_t> Materials(const tamrixcore::PostEffectPtr& effect,
                                const std::vector<RecordedEvent>& draws) {
    std::vector<size_t> order;
    for (const RecordedEvent& draw : draws)
      for (size_t i = 0; i < effect->GetMaterials().size(); ++i)
        if (GpuMaterial(effect, i).id == draw.material.id) order.push_back(i);
    return order;
  }
};

TEST_F(SmoothEffect, NinePassesIntoTheirTargetsEachReadingThePassBefore) {
  Show(SkinBesideBlue());
  tamrixcore::PostEffectPtr effect = Effect(kSmooth);
  EXPECT_EQ(effect->Queue(), 100);
  EXPECT_EQ(effect->GetParameter("queue"), Value(value::Int(100)));
  EXPECT_TRUE(effect->RegisteredParameters().empty()) << "intensity is not published";
  effect->SetQueue(50);
  EXPECT_EQ(effect->GetParameter("queue"), Value(value::Int(100))) << "SetQueue leaves the field";

  const std::vector<RecordedEvent> d = RecordFrame(effect, kWatched);
  ASSERT_EQ(d.size(), 9u);
  // GuassXRT, OriBlurRT, highpassRT, GuassXRT, HpBlurRT, skinRT, GuassXRT, skinRT, Output.
  EXPECT_EQ(Letters(d), "A B C A D E A E Out");
  EXPECT_EQ(Materials(effect, d), (std::vector<size_t>{kFrameX, kFrameY, kHighPass, kFrameX, kFrameY, kSkin,
                                                       kMaskX, kMaskY, kBlend}));
  const gpu::RenderTargetHandle scene = Sampled(d[8], "TEXTURE_ORIGIN");
  ASSERT_TRUE(scene);
  struct Read {
    size_t draw;
    const char* slot;
    gpu::RenderTargetHandle from;
  };
  const Read reads[] = {
      {0, "TEXTURE_DIFFUSE", scene},       {1, "TEXTURE_DIFFUSE", d[0].target},
      {2, "TEXTURE_DIFFUSE", d[1].target}, {2, "TEXTURE_ORIGIN", scene},
      {3, "TEXTURE_DIFFUSE", d[2].target}, {4, "TEXTURE_DIFFUSE", d[3].target},
      {5, "TEXTURE_DIFFUSE", scene},       {6, "TEXTURE_DIFFUSE", d[5].target},
      {7, "TEXTURE_DIFFUSE", d[6].target}, {8, "TEXTURE_BLUR", d[1].target},
      {8, "TEXTURE_MASK", d[7].target},    {8, "TEXTURE_DIFFUSE", d[4].target},
  };
  for (const Read& read : reads)
    EXPECT_EQ(Sampled(d[read.draw], read.slot).id, read.from.id) << "draw " << read.draw << " " << read.slot;
  camera_->DeletePostEffect(effect);
}

TEST_F(SmoothEffect, TheIntensityReachesTheBlendOnTheNextFrameAndZeroStillDrawsEveryPass) {
  Show(SkinBesideBlue());
  tamrixcore::PostEffectPtr effect = Effect(kSmooth);
  struct Case {
    const char* what;
    Value written;  // absent: none written
    float sent;
  };
  const Case cases[] = {
      {"the default", Value(), 1.0f},
      {"a number", value::Num(0.3), 0.3f},
      {"a one-component vector", Value(maths::vector1{0.6f}), 0.6f},
      {"zero", value::Num(0), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.written.isAbsent()) effect->SetParameter("intensity", c.written);
    const std::vector<RecordedEvent> draws = RecordFrame(effect, kWatched);
    ASSERT_EQ(draws.size(), 9u);
    EXPECT_FLOAT_EQ(Intensity(draws.back()), c.sent);
  }
  // At 0 the blend's weight is 0: the frame is the scene.
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "smooth_zero"));
  camera_->DeletePostEffect(effect);
}

TEST_F(SmoothEffect, TheFourBlurStepsFollowAResizeAtOnceFromTheirFields) {
  tamrixcore::PostEffectPtr effect = OnTheView();
  struct Case {
    maths::vector2 view;
    const char* field;  // written by name before the resize (null: none)
    Value value;
    maths::vector2 frame, mask;  // the pixel steps then in use
  };
  const Case cases[] = {
      {{32, 48}, nullptr, Value(), {5, 5}, {2, 2}},
      {{96, 80}, "Stepsize1", Value(maths::vector2(10, 10)), {10, 10}, {2, 2}},
      {{40, 40}, "Stepsize2", Value(maths::vector2(3, 1)), {10, 10}, {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view.x);
    if (c.field) effect->SetParameter(c.field, c.value);
    ASSERT_TRUE(engine_.GetFramework().SetResolution(c.view));
    const std::vector<RecordedEvent> d = RecordFrame(effect, kWatched);
    ASSERT_EQ(d.size(), 9u);
    const auto step = [&](size_t draw) {
      return UniformAt<maths::vector2>(d[draw], "GAUSSIAN_STEP", {-1, -1});
    };
    for (size_t draw : {0u, 3u}) EXPECT_EQ(step(draw), maths::vector2(c.frame.x / c.view.x, 0)) << draw;
    for (size_t draw : {1u, 4u}) EXPECT_EQ(step(draw), maths::vector2(0, c.frame.y / c.view.y)) << draw;
    EXPECT_EQ(step(6), maths::vector2(c.mask.x / c.view.x, 0));
    EXPECT_EQ(step(7), maths::vector2(0, c.mask.y / c.view.y));
    EXPECT_EQ(effect->GetParameter("size"), Value(c.view));
  }
}

TEST_F(SmoothEffect, AFieldOfAnotherKindIsKeptLoggedOnceAndTheLastGoodValueDraws) {
  tamrixcore::PostEffectPtr effect = OnTheView();
  effect->SetParameter("intensity", value::Num(0.4));
  RecordFrame(effect, kWatched);
  corelib::LogCapture log;
  effect->SetParameter("intensity", Value(std::string("strong")));
  effect->SetParameter("Stepsize1", value::Num(3));
  for (maths::vector2 view : {maths::vector2(32, 32), maths::vector2(48, 32), maths::vector2(64, 64)}) {
    ASSERT_TRUE(engine_.GetFramework().SetResolution(view));
    const std::vector<RecordedEvent> d = RecordFrame(effect, kWatched);
    ASSERT_EQ(d.size(), 9u);
    EXPECT_FLOAT_EQ(Intensity(d.back()), 0.4f);
    EXPECT_EQ(UniformAt<maths::vector2>(d[0], "GAUSSIAN_STEP", {}), maths::vector2(5 / view.x, 0));
  }
  EXPECT_EQ(log.Count("intensity"), 1u);
  EXPECT_EQ(log.Count("Stepsize1"), 1u);
  EXPECT_EQ(effect->GetParameter("intensity"), Value(std::string("strong")));
  EXPECT_EQ(effect->GetParameter("Stepsize1"), value::Num(3));
}

TEST_F(SmoothEffect, AMaterialThatCannotBeReadIsLoggedWithItsPathAndTheScenePasses) {
  Show(SkinBesideBlue());
  for (const char* missing :
       {"documents/material/smoothblend.material", "documents/material/skindetect.material"}) {
    SCOPED_TRACE(missing);
    corelib::LogCapture log;
    tamrixcore::PostEffectPtr effect;
    {
      RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), "comm:", folder_.path(), missing);
      effect = Effect(kSmooth);
    }
    EXPECT_GE(log.Count(missing), 1u);
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "smooth_missing"));
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(SmoothEffect, GrainySkinIsSmoothedWhileBlueAndTheEdgeBetweenThemStay) {
  // The colours as the skin test sees them (grain moves every channel alike, leaving Cb and Cr).
  ASSERT_TRUE(ClearlySkin(kSkinColour));
  ASSERT_TRUE(ClearlySkin(kSkinColour + maths::vector3(12)) && ClearlySkin(kSkinColour - maths::vector3(12)));
  ASSERT_TRUE(ClearlyNoSkin(kBlue + maths::vector3(12)) && ClearlyNoSkin(kBlue - maths::vector3(12)));
  Show(SkinBesideBlue());
  tamrixcore::PostEffectPtr effect = Effect(kSmooth);
  const gpu::Image out = Frame();
  // The cheek: columns whose frame blur (4 taps of 5 pixels) and high-pass blur reach no blue.
  EXPECT_LT(RedVariance(out, 2, 12), RedVariance(picture_, 2, 12) / 2);
  // Grainy blue further from the skin than the mask blur reaches (4 taps of 2 pixels) keeps its grain.
  int worst = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = kEdge + 10; x < kSize; ++x)
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(out.at(x, y)[c] - picture_.at(x, y)[c]));
  EXPECT_LE(worst, 2) << "the blue";
  // The edge: the red step between the skin just before it and the blue just after it.
  const double before = MeanRed(picture_, kEdge - 5, kEdge - 1) - MeanRed(picture_, kEdge + 1, kEdge + 5);
  const double after = MeanRed(out, kEdge - 5, kEdge - 1) - MeanRed(out, kEdge + 1, kEdge + 5);
  EXPECT_NEAR(after, before, 0.1 * before);
  camera_->DeletePostEffect(effect);
}

}  // namespace
}  // namespace glimmora::posteffect::testing
