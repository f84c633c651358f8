// The compositing effects: where clipart places its picture (the scale it writes, predicted from the
// sizes, and the pixels it draws), when it applies a configuration, and what exchanger and
// backward_blender leave in Output and Original, checked on the pixels of effect chains.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "effect_fixture.h"
#include "platform/corelib/log.h"
#include "platform/gpu/device.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/composite/clipart.h"
#include "posteffect/composite/size_rules.h"
#include "posteffect/effect_catalogue.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::ImagesMatch;
using value::Value;

::testing::AssertionResult Near(maths::vector2 actual, maths::vector2 expected, float tolerance) {
  // A NaN on either axis makes the comparison false, so the NaN that Scale returns for a missing
  // matrix fails even with a tolerance of 0.
  if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

// Inverts the three colour channels and keeps the alpha of the input.
gpu::Image Inverted(const gpu::Image& picture) {
  gpu::Image out = picture;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int i = 0; i < 3; ++i) out.at(x, y)[i] = static_cast<uint8_t>(255 - out.at(x, y)[i]);
  return out;
}

// The screen of two pictures, channel by channel.
gpu::Image Screened(const gpu::Image& a, const gpu::Image& b) {
  // Starting from a copy of a keeps its alpha and size; b must cover at least the same area.
  gpu::Image out = a;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int i = 0; i < 3; ++i) {
        const float s = a.at(x, y)[i] / 255.0f, c = b.at(x, y)[i] / 255.0f;
        // Example: 200 and 100 give 1 - (55/255)(155/255) = 0.869, stored as 222. Black in one
        // picture leaves the other unchanged.
        out.at(x, y)[i] = static_cast<uint8_t>(std::lround((1 - (1 - s) * (1 - c)) * 255));
      }
  return out;
}

class CompositeEffects : public EffectTest {
 protected:
  // The scale of the clipart's transform matrix (its first material).
  maths::vector2 Scale(const tamrixcore::PostEffectPtr& clipart) {
    // Reads the matrix back from the device, so the tests see what the effect really wrote and not
    // what its fields say.
    const auto uniform =
        glimmora::testing::SharedDevice().GetParameter(GpuMaterial(clipart, 0), "CLIPART_TRANSFORM");
    // A missing or differently typed uniform becomes NaN, which no expected scale can match.
    if (!uniform || !std::holds_alternative<maths::Matrix44>(*uniform)) return maths::vector2(std::nanf(""));
    const maths::Matrix44& m = std::get<maths::Matrix44>(*uniform);
    return {m[0][0], m[1][1]};
  }
  tamrixcore::PostEffectPtr Clipart(const std::string& config) {
    tamrixcore::PostEffectPtr clipart = Effect(ScriptPath("clipart"));
    clipart->SetParameter("clipartConfig", Value(config));
    // One frame is drawn before returning, so callers read the scale after the effect has had a
    // frame with the configuration.
    Frame();
    return clipart;
  }
  // A picture of w x h whose top half is red and bottom half blue, opaque.
  gpu::Image Badge(int w, int h) {
    gpu::Image badge = gpu::MakeImage(w, h, 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = badge.at(x, y);
        p[0] = y < h / 2 ? 255 : 0;
        p[1] = 0;
        p[2] = y < h / 2 ? 0 : 255;
        p[3] = 255;
      }
    return badge;
  }
};

TEST(ClipartSizes, TheTransformsScaleAFourByFourPictureOnAPortraitView) {
  // A 4 x 4 picture fits at 720 x 720, which is 1 and 720/1280 = 0.5625 of the view. It fills at
  // 1280 x 1280, which is 1280/720 = 1.7778 and 1.
  const maths::vector2 picture(4, 4), view(720, 1280);
  const std::pair<const char*, maths::vector2> cases[] = {
      {"fit", {1, 0.5625f}}, {"fill", {1.7778f, 1}}, {"pixel", {4 / 720.0f, 4 / 1280.0f}},
      {"match", {1, 1}},     {"stretch", {1, 1}},    {"", {1, 1}},
  };
  for (const auto& [transform, scale] : cases)
    EXPECT_TRUE(Near(Clipart::ScaleOf(transform, picture, view), scale, 1e-4f)) << transform;
  // With equal aspects both rules use the same factor, here 80, so fit and fill must agree.
  EXPECT_TRUE(Near(FitIn(16, 9, 1280, 720), {1280, 720}, 1e-3f)) << "equal aspects";
  EXPECT_TRUE(Near(FillIn(16, 9, 1280, 720), {1280, 720}, 1e-3f)) << "equal aspects";
  // The ratios are 720/200 = 3.6 and 1280/100 = 12.8. Fit takes the smaller one for 720 x 360,
  // fill the larger one for 2560 x 1280.
  EXPECT_TRUE(Near(FitIn(200, 100, 720, 1280), {720, 360}, 1e-3f));
  EXPECT_TRUE(Near(FillIn(200, 100, 720, 1280), {2560, 1280}, 1e-3f));
}

TEST_F(CompositeEffects, TheConfigurationWritesTheScaleOfItsTransform) {
  // The view is 64 x 64. Fit doubles 32 x 16 to 64 x 32, so (1, 0.5); fill takes it four times to
  // 128 x 64, so (2, 1); pixel keeps 32/64 and 16/64. The name "tile" gets the full view, and the
  // blend does not alter the scale.
  const std::pair<const char*, maths::vector2> cases[] = {
      {R"({"size":[32,16],"transform":"fit"})", {1, 0.5f}},
      {R"({"size":[32,16],"transform":"fill"})", {2, 1}},
      {R"({"size":[32,16],"transform":"pixel"})", {0.5f, 0.25f}},
      {R"({"size":[32,16],"transform":"tile"})", {1, 1}},
      {R"({"size":[32,16],"transform":"fit","blend":"screen"})", {1, 0.5f}},
  };
  for (const auto& [config, scale] : cases) {
    SCOPED_TRACE(config);
    tamrixcore::PostEffectPtr clipart = Clipart(config);
    EXPECT_TRUE(Near(Scale(clipart), scale, 1e-6f));
    // Removed before the next case, so that cliparts do not pile up on the camera.
    camera_->DeletePostEffect(clipart);
  }
  // Without a configuration the scale must be exactly 1, and the queue must equal the default of
  // the order field.
  tamrixcore::PostEffectPtr defaults = Effect(ScriptPath("clipart"));
  EXPECT_EQ(defaults->GetParameter("order"), value::Int(100));
  EXPECT_EQ(defaults->Queue(), 100);
  EXPECT_TRUE(Near(Scale(defaults), {1, 1}, 0));
}

TEST_F(CompositeEffects, AFittedBadgeSitsCentredUprightOverThePictureByItsAlpha) {
  tamrixcore::PostEffectPtr clipart = Effect(ScriptPath("clipart"));
  clipart->SetParameter("clipartTexture", Value(PixelTexture(Badge(64, 32))));
  // "screen" is read by nobody: the badge is laid by its alpha all the same.
  for (const char* config :
       {R"({"size":[64,32],"transform":"fit"})", R"({"size":[64,32],"transform":"fit","blend":"screen"})"}) {
    SCOPED_TRACE(config);
    clipart->SetParameter("clipartConfig", Value(std::string(config)));
    const gpu::Image frame = Frame();
    // 64 x 32 fitted into 64 x 64: the full width, rows 16 to 47; red above row 32, blue below.
    for (int y = 0; y < kSize; y += 3)
      for (int x = 2; x < kSize; x += 9) {
        const uint8_t* p = frame.at(x, y);
        // The rows around the badge's borders and its colour change (15 to 17, 30 to 33, 46 to 48)
        // fall in no branch, because filtering may mix colours there.
        if (y < 15 || y > 48) {
          for (int i = 0; i < 3; ++i) ASSERT_NEAR(p[i], picture_.at(x, y)[i], 1) << x << ", " << y;
        } else if (y > 17 && y < 30) {
          // An opaque badge must replace the picture completely, so the colours are compared
          // exactly.
          ASSERT_TRUE(p[0] == 255 && p[1] == 0 && p[2] == 0)
              << x << ", " << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
        } else if (y > 33 && y < 46) {
          ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 255)
              << x << ", " << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
        }
      }
  }
  // A transparent picture leaves the picture as it is.
  gpu::Image clear = Badge(4, 4);
  // Only the alpha of the 16 pixels is cleared. Their red and blue stay, so a draw that ignored
  // alpha would show up.
  for (int i = 0; i < 16; ++i) clear.pixels[i * 4 + 3] = 0;
  clipart->SetParameter("clipartTexture", Value(PixelTexture(clear)));
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 1, "clipart_clear"));
}

// A package stores its picture by path.
TEST_F(CompositeEffects, ThePictureMayBeTheImageAtAPath) {
  tamrixcore::PostEffectPtr clipart = Effect(ScriptPath("clipart"));
  clipart->SetParameter("clipartTexture",
                        Value(WriteImage("red.png", glimmora::testing::Solid(8, 8, 255, 0, 0))));
  clipart->SetParameter("clipartConfig", Value(std::string(R"({"size":[8,8],"transform":"match"})")));
  // The 8 x 8 picture must cover the whole view under "match", and as it has one colour, scaling
  // leaves nothing to tolerate.
  EXPECT_TRUE(ImagesMatch(Frame(), glimmora::testing::Solid(kSize, kSize, 255, 0, 0), 0, "clipart_path"));
}

TEST_F(CompositeEffects, AConfigurationIsAppliedOncePerNewTextAndAgainAfterAResize) {
  // A camera of its own, made without an explicit target, lets the resize at the end reach the
  // effect.
  tamrixcore::CameraPtr output = glimmora::testing::OrthoCamera(scene_, "output", 1);
  tamrixcore::PostEffectPtr clipart = output->CreatePostEffect();
  clipart->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(ScriptPath("clipart")));
  ASSERT_TRUE(clipart->CreateResource());
  const std::string config = R"({"size":[32,16],"transform":"fit"})";
  clipart->SetParameter("clipartConfig", Value(config));
  Frame();
  EXPECT_TRUE(Near(Scale(clipart), {1, 0.5f}, 1e-6f));
  // A matrix written behind the effect's back shows whether the configuration was applied again.
  const auto overwrite = [&] {
    // No configuration in this test gives a scale of 3, so reading 3 back means the effect has not
    // written the matrix since.
    glimmora::testing::SharedDevice().SetParameter(GpuMaterial(clipart, 0), "CLIPART_TRANSFORM",
                                                   maths::Matrix44(3.0f));
  };
  overwrite();
  // A fresh string with equal content: what counts is the text, not that the field was written.
  clipart->SetParameter("clipartConfig", Value(std::string(config)));
  Frame();
  EXPECT_TRUE(Near(Scale(clipart), {3, 3}, 0)) << "the same text builds nothing";
  // The same settings in another order are applied again, so the comparison is made on the raw
  // text and not on the parsed values.
  clipart->SetParameter("clipartConfig", Value(std::string(R"({"transform":"fit","size":[32,16]})")));
  Frame();
  EXPECT_TRUE(Near(Scale(clipart), {1, 0.5f}, 1e-6f)) << "keys in another order are a new text";

  // Spoils the matrix once more, so the value read below can only come from the resize; the
  // configuration is not set again.
  overwrite();
  ASSERT_TRUE(engine_.GetFramework().SetResolution({64, 128}));
  Frame();
  // On 64 x 128 the picture still fits at 64 x 32, which is now 32/128 = 0.25 of the height.
  EXPECT_TRUE(Near(Scale(clipart), {1, 0.25f}, 1e-6f));
}

TEST_F(CompositeEffects, ABrokenConfigurationIsLoggedAndThePreviousOneStays) {
  tamrixcore::PostEffectPtr clipart = Clipart(R"({"size":[32,16],"transform":"fit"})");
  // Covers text that does not parse, a size that is missing, too short, zero, negative or made of
  // strings, and a root that is not an object.
  for (const char* broken :
       {"{not json", R"({"transform":"fill"})", R"({"size":[32],"transform":"fill"})", "[1, 2]",
        R"({"size":[0,0],"transform":"fit"})", R"({"size":[-4,4],"transform":"fit"})",
        R"({"size":["4","4"],"transform":"fit"})"}) {
    SCOPED_TRACE(broken);
    // A new capture for each text, so the count of one line belongs to this text alone.
    corelib::LogCapture log;
    clipart->SetParameter("clipartConfig", Value(std::string(broken)));
    Frame();
    // The second frame shows that a rejected text is not parsed and logged again while it stays in
    // the field.
    Frame();
    EXPECT_EQ(log.Lines().size(), 1u) << "logged once";
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "clipart"));
    // The scale of the good configuration set at the start must survive each rejected text.
    EXPECT_TRUE(Near(Scale(clipart), {1, 0.5f}, 1e-6f));
  }
}

TEST_F(CompositeEffects, AnExchangerRestartsTheChainFromTheUnprocessedImage) {
  Effect(ScriptPath("invert"));
  tamrixcore::PostEffectPtr exchanger = Effect(ScriptPath("exchanger"));
  EXPECT_EQ(exchanger->Queue(), 100);
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 1, "exchanger_shows_original"));
  Effect(ScriptPath("invert"));
  // One inversion is expected. Had the second invert received the first one's result, the two
  // would cancel and the plain picture would appear.
  EXPECT_TRUE(ImagesMatch(Frame(), Inverted(picture_), 1, "exchanger_next_gets_original"));
}

TEST_F(CompositeEffects, ABackwardBlenderLaysTheSceneOverWhatTheExchangerKept) {
  // A configuration with the blend and the write-back it must lead to. The multiply row shows that
  // a blend other than screen acts as normal and that an absent writeBack counts as false.
  struct Case {
    const char* config;
    bool screen;
    bool writeBack;
  };
  const Case cases[] = {
      {R"({"writeBack":false,"blend":"normal"})", false, false},
      {R"({"blend":"multiply"})", false, false},
      {R"({"writeBack":false,"blend":"screen"})", true, false},
      {R"({"writeBack":true,"blend":"screen"})", true, true},
      {R"({"writeBack":true,"blend":"normal"})", false, true},
  };
  const gpu::Image inverted = Inverted(picture_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    // Original holds the inverted picture, Scene the unprocessed one.
    tamrixcore::PostEffectPtr invert = Effect(ScriptPath("invert"));
    // The order of creation matters: the exchanger must follow the invert for Original to hold the
    // inverted picture when the blender runs.
    tamrixcore::PostEffectPtr exchanger = Effect(ScriptPath("exchanger"));
    tamrixcore::PostEffectPtr blender = Effect(ScriptPath("backward_blender"));
    blender->SetParameter("blenderConfig", Value(std::string(c.config)));
    // A normal blend lays the opaque scene over everything, so the plain picture is expected;
    // screen mixes it with the inverted one.
    const gpu::Image expected = c.screen ? Screened(inverted, picture_) : picture_;
    EXPECT_TRUE(ImagesMatch(Frame(), expected, 1, "backward_blender_output"));
    EXPECT_EQ(blender->GetParameter("writeBack"), value::Bool(c.writeBack));
    // A second exchanger shows what Original holds afterwards.
    tamrixcore::PostEffectPtr reveal = Effect(ScriptPath("exchanger"));
    // This frame runs the whole chain again with the extra exchanger at its end. With write-back
    // Original holds the blended result, otherwise still the inverted picture.
    EXPECT_TRUE(ImagesMatch(Frame(), c.writeBack ? expected : inverted, 1, "backward_blender_original"));
    // All four go, so that the next case builds its chain on an empty camera.
    for (const auto& effect : {invert, exchanger, blender, reveal}) camera_->DeletePostEffect(effect);
  }
}

}  // namespace
}  // namespace glimmora::posteffect::testing
