// The dither: its generator's sequence, the coordinates it writes from the render and noise sizes,
// the noise it binds, and the picture it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "effect_fixture.h"
#include "platform/gpu/device.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/dither/dither.h"
#include "posteffect/dither/subtractive_random.h"
#include "posteffect/effect_catalogue.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::ImagesMatch;

::testing::AssertionResult Near(maths::vector4 actual, maths::vector4 expected, float tolerance) {
  // The comparison is a negated <= so that a NaN component, for which <= is false, counts as a
  // mismatch.
  for (int i = 0; i < 4; ++i)
    if (!(std::abs(actual[i] - expected[i]) <= tolerance))
      return ::testing::AssertionFailure()
             << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") is not ("
             << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
  return ::testing::AssertionSuccess();
}

// Sample() is an integer draw scaled to 0..1: the first draw, 1716616821, over 2147483647 is
// 0.7993620, and the second, 857019877, is 0.3990810. Those two values come back after
// Random(1234), so seeding again rewinds to the first draw. The dither tests below rely on the
// same numbers.
TEST(SubtractiveRandom, SeededWith1234ItDrawsTheKnownSequence) {
  SubtractiveRandom random(1234);
  EXPECT_EQ(random.InternalSample(), 1716616821);
  EXPECT_EQ(random.InternalSample(), 857019877);
  EXPECT_NEAR(random.Sample(), 0.8958995, 1e-7);
  EXPECT_NEAR(random.Sample(), 0.9661082, 1e-7);
  random.Random(1234);
  EXPECT_NEAR(random.Sample(), 0.7993620, 1e-7) << "seeding again starts over";
  EXPECT_NEAR(random.Sample(), 0.3990810, 1e-7);
}

TEST(SubtractiveRandom, EveryDrawStaysInRangeWhateverTheSeed) {
  // INT32_MIN is the awkward seed: its magnitude doesn't fit in 32 bits, so a plain absolute value
  // would overflow.
  for (std::int32_t seed : {0, 1, -1234, SubtractiveRandom::kMseed + 5, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(seed);
    SubtractiveRandom random(seed);
    for (int i = 0; i < 2000; ++i) {
      const std::int32_t r = random.InternalSample();
      ASSERT_GE(r, 0);
      ASSERT_LT(r, SubtractiveRandom::kMbig);
    }
  }
  SubtractiveRandom a(-1234), b(1234);
  EXPECT_EQ(a.InternalSample(), b.InternalSample()) << "the seed's magnitude counts";
}

// Adds a second camera so that the coordinates can be checked at resolutions other than 64 x 64.
// The tests that compare pixels use the base class's Effect() and Frame() instead.
class DitherEffect : public EffectTest {
 protected:
  // An entity on a camera that draws into the output, whose render size is the framework's.
  tamrixcore::PostEffectPtr OnOutput() {
    // The camera is made on the first call and kept, so entities from later calls in the same test
    // share it.
    if (!output_) output_ = glimmora::testing::OrthoCamera(scene_, "output", 1);
    tamrixcore::PostEffectPtr dither = output_->CreatePostEffect();
    dither->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(ScriptPath("dither")));
    EXPECT_TRUE(dither->CreateResource());
    return dither;
  }
  // A missing uniform, or one of another type, gives -1, which no test expects, so the check fails
  // without std::get throwing.
  maths::vector4 Coords(const tamrixcore::PostEffectPtr& dither) {
    auto uniform = glimmora::testing::SharedDevice().GetParameter(GpuMaterial(dither), "_Dithering_Coords");
    return uniform && std::holds_alternative<maths::vector4>(*uniform) ? std::get<maths::vector4>(*uniform)
                                                                       : maths::vector4(-1);
  }
  void Draw() { engine_.GetFramework().Draw(); }

  tamrixcore::CameraPtr output_;
};

TEST_F(DitherEffect, ItPublishesItsNoiseAndRunsAt310) {
  tamrixcore::PostEffectPtr dither = Effect(ScriptPath("dither"));
  EXPECT_EQ(dither->Queue(), kDitherQueue);
  EXPECT_EQ(dither->RegisteredParameters(), std::vector<std::string>{"noiseTexEntity"});
  auto noise = dither->GetParameter("noiseTexEntity").asHandleOf<tamrixcore::TextureEntity>();
  ASSERT_TRUE(noise);
  EXPECT_EQ(noise->GetPath(), kDefaultDitherNoise);
  EXPECT_EQ(noise->GetSize(), maths::vector2(64, 64));
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 0, "dither_black_noise")) << "black noise adds nothing";
}

// x and y are the render size over the 64 x 64 noise: 720 / 64 = 11.25 and 1280 / 64 = 20, then
// 1080 / 64 = 16.875 and 1920 / 64 = 30. z and w take two samples a frame from the sequence of
// seed 1234, so the first frame shows samples one and two, the second three and four.
TEST_F(DitherEffect, TheCoordinatesTileTheNoiseOverTheRenderSizeAndShiftItByTwoDrawsAFrame) {
  ASSERT_TRUE(engine_.GetFramework().SetResolution({720, 1280}));
  tamrixcore::PostEffectPtr dither = OnOutput();
  Draw();
  EXPECT_TRUE(Near(Coords(dither), maths::vector4(11.25f, 20, 0.7993620f, 0.3990810f), 1e-6f));
  Draw();
  EXPECT_TRUE(Near(Coords(dither), maths::vector4(11.25f, 20, 0.8958995f, 0.9661082f), 1e-6f));
  ASSERT_TRUE(engine_.GetFramework().SetResolution({1080, 1920}));
  Draw();
  const maths::vector4 resized = Coords(dither);
  EXPECT_FLOAT_EQ(resized.x, 16.875f);
  EXPECT_FLOAT_EQ(resized.y, 30.0f);
}

TEST_F(DitherEffect, EntitiesMadeAtDifferentTimesStartAlikeAndAnInactiveOneDoesNotAdvance) {
  tamrixcore::PostEffectPtr first = OnOutput();
  Draw();
  Draw();
  tamrixcore::PostEffectPtr second = OnOutput();
  // While disabled, first keeps the uniform of its last draw and its sequence stands still after
  // four samples. second, made two frames later, still begins at sample one, so the sequence
  // belongs to the entity and isn't shared.
  first->Disable();
  Draw();
  EXPECT_FLOAT_EQ(Coords(second).z, 0.7993620f);
  EXPECT_FLOAT_EQ(Coords(second).w, 0.3990810f);
  EXPECT_FLOAT_EQ(Coords(first).z, 0.8958995f) << "still its second frame's offsets";
  first->Enable();
  second->Disable();
  Draw();
  SubtractiveRandom expected(1234);
  // Skips the four samples that first used up in its two frames. The next two must be read in this
  // order, z and then w.
  for (int draw = 0; draw < 4; ++draw) expected.Sample();
  EXPECT_NEAR(Coords(first).z, expected.Sample(), 1e-6) << "its third frame's offsets";
  EXPECT_NEAR(Coords(first).w, expected.Sample(), 1e-6);
}

TEST_F(DitherEffect, AWrittenNoiseIsBoundNextFrameAndItsSizeSetsTheTiling) {
  ASSERT_TRUE(engine_.GetFramework().SetResolution({720, 1280}));
  tamrixcore::PostEffectPtr dither = OnOutput();
  Draw();
  gpu::Image noise = glimmora::testing::Solid(16, 32, 255, 255, 255);
  dither->SetParameter("noiseTexEntity", value::Value(PixelTexture(noise)));
  Draw();
  // 720 / 16 = 45 and 1280 / 32 = 40; the unequal sides show that each axis is divided by its own
  // noise size.
  const maths::vector4 coords = Coords(dither);
  EXPECT_FLOAT_EQ(coords.x, 45.0f);
  EXPECT_FLOAT_EQ(coords.y, 40.0f);

  // A value of another kind leaves the noise in use.
  dither->SetParameter("noiseTexEntity", value::Num(3));
  Draw();
  EXPECT_FLOAT_EQ(Coords(dither).x, 45.0f);
}

TEST_F(DitherEffect, TheNoiseAddsUpToOneStepOfColour) {
  tamrixcore::PostEffectPtr dither = Effect(ScriptPath("dither"));
  dither->SetParameter("noiseTexEntity",
                       value::Value(PixelTexture(glimmora::testing::Solid(8, 8, 255, 0, 255))));
  // The noise is one flat colour, so neither the tiling nor the shift can change what is sampled.
  // Full red and blue raise their channels by one, zero green leaves its channel alone, and 255
  // stays 255 because the min works on int, before the cast could wrap.
  gpu::Image expected = picture_;
  for (int i = 0; i < kSize * kSize; ++i) {
    uint8_t* p = &expected.pixels[i * 4];
    p[0] = static_cast<uint8_t>(std::min(255, p[0] + 1));
    p[2] = static_cast<uint8_t>(std::min(255, p[2] + 1));
  }
  EXPECT_TRUE(ImagesMatch(Frame(), expected, 0, "dither_one_step"));
}

}  // namespace
}  // namespace glimmora::posteffect::testing
