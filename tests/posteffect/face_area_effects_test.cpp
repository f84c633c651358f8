// The face-area effects the older beauty drivers feed, on real pixels: inside the mask their caller
// writes, dark circles and folds (small dark spots on mid grey) are lifted and eyes brightened at
// `strengh` 1; outside the mask, at strength 0 and before any mask is written the picture passes.
// Their passes and targets, the blur steps from their fields on a resize, bad field values and a
// missing material.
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
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

constexpr int kGrey = 150, kSpot = 90;
// A dark spot (radius 3) in each half of a mid-grey picture.
constexpr int kLeftSpot = 16, kRightSpot = 48, kRow = 32;

gpu::Image SpottedGrey() {
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, kGrey, kGrey, kGrey);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      for (int centre : {kLeftSpot, kRightSpot})
        if ((x - centre) * (x - centre) + (y - kRow) * (y - kRow) <= 9) {
          std::uint8_t* p = image.at(x, y);
          p[0] = p[1] = p[2] = kSpot;
        }
  return image;
}

// White over the columns 8 to 23 (round the left spot), transparent black elsewhere: the right spot
// lies 24 pixels from the band, also across the wrap of a repeating texture.
gpu::Image LeftBandMask() {
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = p[1] = p[2] = p[3] = (x >= 8 && x < 24) ? 255 : 0;
    }
  return image;
}

class FaceAreaEffects : public RecordedEffectTest {
 protected:
  // The effect on a camera drawing into the view, whose size the effect follows.
  tamrixcore::PostEffectPtr OnTheView(const std::string& name) {
    tamrixcore::CameraPtr view = glimmora::testing::OrthoCamera(scene_, "view", 2);
    tamrixcore::PostEffectPtr effect = view->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(ScriptPath(name)));
    EXPECT_TRUE(effect->CreateResource());
    Frame();  // the view's first size, which later sizes change
    return effect;
  }
};

struct Kind {
  const char* name;
  const char* maskField;
  bool brightens;  // the masked area grows lighter everywhere, not only in its dark spots
};
constexpr Kind kKinds[] = {
    {"blackcircles", "eyesmask", false}, {"brighteyes", "eyesmask", true}, {"nasolabial", "mask", false}};

TEST_F(FaceAreaEffects, LightenInsideTheMaskOnlyAtFullStrength) {
  Show(SpottedGrey());
  const tamrixcore::TexturePtr mask = PixelTexture(LeftBandMask());
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(kind.name));
    EXPECT_EQ(effect->Queue(), 100);
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 2)) << "no mask written yet";
    effect->SetParameter(kind.maskField, value::Value(mask));
    effect->SetParameter("strengh", value::Num(1));
    const gpu::Image full = Frame();
    if (kind.brightens) {
      EXPECT_GT(full.at(kLeftSpot, 8)[0], kGrey + 15) << "the masked area brightens";
    } else {
      EXPECT_GT(full.at(kLeftSpot, kRow)[0], kSpot + 25) << "the masked spot is lifted";
      EXPECT_NEAR(full.at(kLeftSpot, 8)[0], kGrey, 2) << "flat skin stays";
      EXPECT_NEAR(full.at(kRightSpot, kRow)[0], kSpot, 2) << "the spot outside the mask stays";
    }
    // Away from the mask (whose edge the bright-eye mask blur softens over 20 pixels either side)
    // the picture passes.
    for (auto [x, y] : {std::pair{kRightSpot, 8}, std::pair{kRightSpot, 56}})
      EXPECT_NEAR(full.at(x, y)[0], picture_.at(x, y)[0], 2) << x << ", " << y;
    effect->SetParameter("strengh", value::Num(0));
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 2)) << "strength 0";
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(FaceAreaEffects, NasolabialLogsItsStrengthEveryFrame) {
  Show(SpottedGrey());
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("nasolabial"));
  corelib::LogCapture log;
  Frame();
  Frame();
  int lines = 0;
  for (const auto& line : log.Lines()) lines += line.text == "STRENGTH0.5";
  EXPECT_EQ(lines, 2);
  effect->SetParameter("strengh", value::Num(50));
  Frame();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "STRENGTH50"));
}

}  // namespace
}  // namespace glimmora::posteffect::testing

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::RecordedEvent;
using value::Value;

const std::vector<std::string> kWatched = {"UNIFORM_STRENGTH", "GAUSSIAN_STEP", "TEXTURE_DIFFUSE",
                                           "TEXTURE_EYEMASK",  "TEXTURE_MASK",  "UNIFORM_BRIGHTSCALE",
                                           "UNIFORM_SCALE",    "TEXTURE_ORIGIN"};

// Each member's passes: their targets by letter, the draw that samples the mask and through which
// slot, and the uniform its blend keeps the constant 8 in.
struct Member {
  const char* name;
  const char* maskField;
  const char* letters;
  size_t maskDraw;
  const char* maskSlot;
  const char* constant;  // null: none
};
constexpr Member kMembers[] = {
    {"blackcircles", "eyesmask", "A B Out", 2, "TEXTURE_EYEMASK", nullptr},
    {"brighteyes", "eyesmask", "A B A C Out", 0, "TEXTURE_DIFFUSE", "UNIFORM_BRIGHTSCALE"},
    {"nasolabial", "mask", "A B Out", 2, "TEXTURE_MASK", "UNIFORM_SCALE"},
};

float Strength(const RecordedEvent& blend) {
  auto found = blend.uniforms.find("UNIFORM_STRENGTH");
  if (found != blend.uniforms.end())
    if (const float* v = std::get_if<float>(&found->second)) return *v;
  return std::nanf("");
}

TEST_F(FaceAreaEffects, EveryPassDrawsIntoItsTargetsAtAnyStrengthZeroIncluded) {
  Show(SpottedGrey());
  for (const Member& member : kMembers) {
    SCOPED_TRACE(member.name);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(member.name));
    EXPECT_TRUE(effect->RegisteredParameters().empty());
    for (double strength : {0.5, 0.0, 0.25}) {
      if (strength != 0.5) effect->SetParameter("strengh", value::Num(strength));
      const std::vector<RecordedEvent> d = RecordFrame(effect, kWatched);
      ASSERT_FALSE(d.empty());
      EXPECT_EQ(Letters(d), member.letters) << strength;
      EXPECT_FLOAT_EQ(Strength(d.back()), static_cast<float>(strength));
      if (member.constant) {
        EXPECT_FLOAT_EQ(UniformAt<float>(d.back(), member.constant, -1), 8.0f);
      }
    }
    camera_->DeletePostEffect(effect);
  }
}

// A blur draw's step: the pixel step of a field (1: Stepsize1, 2: Stepsize2) along its axes.
struct Blur {
  size_t draw;
  int field;
  maths::vector2 axes;
};
struct StepCase {
  const char* name;
  maths::vector2 defaults[2];
  std::vector<Blur> blurs;
  size_t stepWritesPerFrame;  // in a frame without a resize: the steps sent on the resize, or each frame
};

// The steps of the frame after each resize follow the new size, from `Stepsize1` as written by name
// before it; blackcircles and brighteyes send them on the resize itself, nasolabial on its blurs in
// every frame.
TEST_F(FaceAreaEffects, TheBlurStepsFollowAResizeFromTheirFieldsInPixels) {
  const StepCase cases[] = {
      {"blackcircles", {{3, 3}, {7, 7}}, {{0, 1, {1, 1}}, {1, 2, {1, 1}}}, 0},
      {"brighteyes", {{5, 5}, {5, 5}}, {{0, 1, {1, 0}}, {1, 1, {0, 1}}, {2, 2, {1, 0}}, {3, 2, {0, 1}}}, 0},
      {"nasolabial", {{5, 5}, {0, 0}}, {{0, 1, {1, 0}}, {1, 1, {0, 1}}}, 2},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    tamrixcore::PostEffectPtr effect = OnTheView(c.name);
    struct Resize {
      maths::vector2 view;
      Value stepsize1;  // written by name before the resize (absent: none)
    };
    maths::vector2 pixels[2] = {c.defaults[0], c.defaults[1]};
    for (const Resize& resize : {Resize{{32, 48}, Value()}, Resize{{96, 80}, Value(maths::vector2(10, 10))},
                                 Resize{{40, 40}, Value()}}) {
      SCOPED_TRACE(resize.view.x);
      if (!resize.stepsize1.isAbsent()) {
        effect->SetParameter("Stepsize1", resize.stepsize1);
        pixels[0] = maths::vector2(10, 10);
      }
      ASSERT_TRUE(engine_.GetFramework().SetResolution(resize.view));
      const std::vector<RecordedEvent> d = RecordFrame(effect, kWatched);
      for (const Blur& blur : c.blurs) {
        ASSERT_LT(blur.draw, d.size());
        const maths::vector2 expected = pixels[blur.field - 1] * blur.axes / resize.view;
        EXPECT_EQ(UniformAt<maths::vector2>(d[blur.draw], "GAUSSIAN_STEP", {-1, -1}), expected) << blur.draw;
      }
      EXPECT_EQ(effect->GetParameter("size"), Value(resize.view));
    }
    RecordFrame(effect, kWatched);
    size_t writes = 0;
    for (const auto& [material, name] : recorder_.Writes()) writes += name == "GAUSSIAN_STEP";
    EXPECT_EQ(writes, c.stepWritesPerFrame);
  }
}

TEST_F(FaceAreaEffects, FieldsOfAnotherKindAreKeptLoggedOnceAndTheLastGoodValuesDraw) {
  for (const Member& member : kMembers) {
    SCOPED_TRACE(member.name);
    tamrixcore::PostEffectPtr effect = OnTheView(member.name);
    const std::vector<RecordedEvent> first = RecordFrame(effect, kWatched);
    ASSERT_GT(first.size(), member.maskDraw);
    const gpu::TextureHandle empty = Texture(first[member.maskDraw], member.maskSlot);
    ASSERT_TRUE(empty) << "the empty mask before any is written";
    const maths::vector2 step = UniformAt<maths::vector2>(first[0], "GAUSSIAN_STEP", {});

    corelib::LogCapture log;
    effect->SetParameter("strengh", Value(std::string("half")));
    effect->SetParameter("Stepsize1", value::Num(3));
    effect->SetParameter(member.maskField, value::Num(3));
    for (maths::vector2 view : {maths::vector2(64, 64), maths::vector2(32, 32), maths::vector2(64, 64)}) {
      ASSERT_TRUE(engine_.GetFramework().SetResolution(view));
      const std::vector<RecordedEvent> d = RecordFrame(effect, kWatched);
      ASSERT_EQ(d.size(), first.size());
      EXPECT_FLOAT_EQ(Strength(d.back()), 0.5f);
      EXPECT_EQ(Texture(d[member.maskDraw], member.maskSlot).id, empty.id) << "a number is no mask";
      if (view.x == 64) {
        EXPECT_EQ(UniformAt<maths::vector2>(d[0], "GAUSSIAN_STEP", {}), step);
      }
    }
    EXPECT_EQ(log.Count("strengh"), 1u);
    EXPECT_EQ(log.Count("Stepsize1"), 1u);
    EXPECT_EQ(effect->GetParameter("strengh"), Value(std::string("half")));
    EXPECT_EQ(effect->GetParameter(member.maskField), value::Num(3));

    // A texture, then something else again: back to the empty mask.
    effect->SetParameter(member.maskField, Value(PixelTexture(LeftBandMask())));
    EXPECT_NE(Texture(RecordFrame(effect, kWatched)[member.maskDraw], member.maskSlot).id, empty.id);
    effect->SetParameter(member.maskField, Value(std::string("mask.png")));
    EXPECT_EQ(Texture(RecordFrame(effect, kWatched)[member.maskDraw], member.maskSlot).id, empty.id);
  }
}

TEST_F(FaceAreaEffects, AMaterialThatCannotBeReadIsLoggedWithItsPathAndTheScenePasses) {
  Show(SpottedGrey());
  struct Case {
    const char* effect;
    const char* prefix;
    const char* missing;
  };
  const Case cases[] = {
      {"brighteyes", "comm:", "documents/material/brighteyeblend.material"},
      {"blackcircles", "docs:", "beauty/material/gaussianblurbeauty.material"},
      {"nasolabial", "docs:", "beauty/material/nasolabial.material"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    corelib::LogCapture log;
    tamrixcore::PostEffectPtr effect;
    {
      RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), c.prefix, folder_.path(),
                          c.missing);
      effect = Effect(ScriptPath(c.effect));
    }
    EXPECT_GE(log.Count(c.missing), 1u);
    effect->SetParameter("strengh", value::Num(1));
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "face_area_missing"));
    camera_->DeletePostEffect(effect);
  }
}

}  // namespace
}  // namespace glimmora::posteffect::testing
