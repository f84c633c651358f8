// The blur effects: the step schedule of the repeated separable blur, the uniforms each effect
// writes (read back from the GPU material) and the pictures they draw, predicted from the formulas
// and the input.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "effect_fixture.h"
#include "platform/corelib/log.h"
#include "platform/gpu/device.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/blur/single_pass_blurs.h"
#include "posteffect/blur/step_schedule.h"
#include "posteffect/effect_catalogue.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using value::Value;

// Wraps a float as a one-component vector, a different form from `value::Num`. Some tests feed one
// field both ways: `Num(10)` and `V1(10)` as Blurriness both end at step 2.
Value V1(float x) {
  return Value(maths::vector1{x});
}

// Brings a uniform to one comparable form: a float lands in `x` with `y` 0, and a two-component
// vector passes through. A uniform that is unset or of another type becomes NaN, which no
// comparison in `Near` accepts, so a misspelt name fails the test instead of reading as 0.
maths::vector2 AsVector2(const std::optional<gpu::UniformValue>& uniform) {
  const float nan = std::nanf("");
  if (!uniform) return {nan, nan};
  if (const float* f = std::get_if<float>(&*uniform)) return {*f, 0};
  if (const auto* v2 = std::get_if<maths::vector2>(&*uniform)) return *v2;
  return {nan, nan};
}

::testing::AssertionResult Near(maths::vector2 actual, maths::vector2 expected, float tolerance) {
  // The bounds are inclusive, so a tolerance of 0 asks for exact equality. NaN makes both
  // comparisons false and falls through to the failure.
  if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

// A black left half and a white right half.
gpu::Image StepEdge() {
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = kSize / 2; x < kSize; ++x) {
      // Three channels are written; the fourth keeps what `Solid` gave it.
      uint8_t* p = image.at(x, y);
      p[0] = p[1] = p[2] = 255;
    }
  return image;
}

// One-pixel black and white checks.
gpu::Image Checks() {
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if ((x + y) % 2 == 0) {
        uint8_t* p = image.at(x, y);
        p[0] = p[1] = p[2] = 255;
      }
  return image;
}

// The pixels of row `y` that are neither black nor white.
int GreyCount(const gpu::Image& image, int y) {
  int count = 0;
  // Only red is looked at, which is enough for the grey pictures used here. Values 9 to 246 count,
  // so an unblurred edge between 0 and 255 gives 0 despite small rounding.
  for (int x = 0; x < image.width; ++x)
    if (image.at(x, y)[0] > 8 && image.at(x, y)[0] < 247) ++count;
  return count;
}

// The sum of the absolute red differences between horizontal neighbours.
long Roughness(const gpu::Image& image) {
  long sum = 0;
  // Pairs stay within a row, starting at x = 1, so the jump from the end of one row to the next is
  // not counted. The bytes promote to int before the subtraction, so a falling edge does not wrap.
  for (int y = 0; y < image.height; ++y)
    for (int x = 1; x < image.width; ++x) sum += std::abs(image.at(x, y)[0] - image.at(x - 1, y)[0]);
  return sum;
}

class BlurEffects : public EffectTest {
 protected:
  // Reads the value back from the device, not from the effect's fields, so a test sees what the
  // last drawn frame left there. `material` is the position of the material within the effect.
  maths::vector2 Uniform(const tamrixcore::PostEffectPtr& effect, std::string_view name,
                         size_t material = 0) {
    return AsVector2(glimmora::testing::SharedDevice().GetParameter(GpuMaterial(effect, material), name));
  }
  // `ASSERT_TRUE` needs a function returning void. A failure leaves only this helper, and the
  // calling test carries on.
  void Resize(maths::vector2 size) { ASSERT_TRUE(engine_.GetFramework().SetResolution(size)); }
  // An effect on a camera of its own drawing into the view, made 720 x 1280 (a portrait view).
  tamrixcore::PostEffectPtr PortraitEffect(std::string_view name) {
    // The view is sized only on the first call in a test. Later calls add effects to the same
    // camera at whatever size the view then has, so a test that has resized must set 720 x 1280
    // again if it needs it.
    if (!portrait_) {
      Resize({720, 1280});
      portrait_ = glimmora::testing::OrthoCamera(scene_, "portrait", 2);
    }
    tamrixcore::PostEffectPtr effect = portrait_->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(ScriptPath(name)));
    EXPECT_TRUE(effect->CreateResource()) << name;
    return effect;
  }
  // A new view size, followed by a frame that hands it to the effects.
  void ResizeView(maths::vector2 size) {
    Resize(size);
    Frame();
  }

  // Null until the first `PortraitEffect` call. The fixture is built anew for each test, so the
  // camera is not shared between tests.
  tamrixcore::CameraPtr portrait_;
};

// The first pass steps by the blurriness itself and each further pass by 4 less, as long as the
// step stays above 0. Thus 10 gives 10, 6, 2.
TEST(BlurSteps, PassesShrinkByFourPixelsFromTheBlurriness) {
  struct Case {
    float blurriness;
    std::vector<float> steps;
  };
  // The rows sit around the limits: 4 needs one pass, since a second would step by 0, while 4.01
  // gets a second pass of 0.01. Zero and negative values still give one pass, with step 0.
  const Case cases[] = {{1.0f, {1}}, {4, {4}},         {4.4f, {4.4f, 0.4f}}, {4.01f, {4.01f, 0.01f}},
                        {5, {5, 1}}, {10, {10, 6, 2}}, {12, {12, 8, 4}},     {16, {16, 12, 8, 4}},
                        {0, {0}},    {-3, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blurriness);
    // The schedule functions take the blurriness multiplied by the scaler, whereas the expected
    // steps are in the units of the table's own blurriness.
    const float scaled = c.blurriness * BLURRINESS_SCALER;
    // A wrong count stops the test here, before steps are asked for passes that the schedule does
    // not have.
    ASSERT_EQ(BlurPassCount(scaled), static_cast<int>(c.steps.size()));
    // Passes are numbered from 1, hence `i + 1` below. The tolerance absorbs float rounding in
    // differences such as 4.4 - 4.
    for (size_t i = 0; i < c.steps.size(); ++i)
      EXPECT_NEAR(BlurPassStep(scaled, static_cast<int>(i) + 1), c.steps[i], 1e-4f) << i;
  }
}

TEST_F(BlurEffects, EachEffectPublishesItsFieldsAndAnswersItsQueue) {
  struct Case {
    const char* name;
    int queue;
    bool queueField;
    std::vector<std::string> published;
  };
  // The names are compared as a sequence, so their order counts too. `median_blur` answers 310
  // from `Queue()` but has no "Queue" value to read, so an empty `Value` is expected for it.
  const Case cases[] = {
      {"fastblur", 500, true, {"Blurriness", "Horizontal", "Vertical"}},
      {"fastblur_alpha", 500, true, {"Blurriness", "Horizontal", "Vertical"}},
      {"directionalblur", 310, true, {"angle", "blur_length", "stepsize"}},
      {"gauss", 310, true, {"sigma"}},
      {"median_blur", 310, false, {"angle", "length"}},
      {"mosaic", 310, true, {"mosaic_size", "mosaic_center"}},
      {"pdenoise", 100, true, {}},
      {"radialblur", 100, true, {"BlurScale", "BlurCenter"}},
      {"radialblur_alpha", 100, true, {"BlurScale", "BlurCenter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tamrixcore::PostEffectPtr effect = Effect(ScriptPath(c.name));
    EXPECT_EQ(effect->Queue(), c.queue);
    EXPECT_EQ(effect->GetParameter("Queue"), c.queueField ? value::Int(c.queue) : Value());
    EXPECT_EQ(effect->RegisteredParameters(), c.published);
    // Removes the effect so that the next row starts without the earlier ones on the camera.
    camera_->DeletePostEffect(effect);
  }
  tamrixcore::PostEffectPtr fast = Effect(ScriptPath("fastblur"));
  EXPECT_EQ(fast->GetParameter("Blurriness"), value::Num(1));
  EXPECT_EQ(fast->GetParameter("Vertical"), value::Bool(true));
  tamrixcore::PostEffectPtr mosaic = Effect(ScriptPath("mosaic"));
  EXPECT_EQ(mosaic->GetParameter("mosaic_size"), Value(maths::vector2(1, 1)));
  EXPECT_EQ(mosaic->GetParameter("mosaic_center"), Value(maths::vector2(0.5f, 0.5f)));
  tamrixcore::PostEffectPtr radial = Effect(ScriptPath("radialblur"));
  EXPECT_EQ(radial->GetParameter("BlurScale"), V1(0));
  // This centre is in pixels, half the view, unlike the mosaic centre above, which is a fraction
  // of it.
  EXPECT_EQ(radial->GetParameter("BlurCenter"), Value(maths::vector2(kSize / 2, kSize / 2)));
}

TEST_F(BlurEffects, FastBlurLeavesTheLastStepOfTheFrameInBothMaterials) {
  tamrixcore::PostEffectPtr blur = Effect(ScriptPath("fastblur"));
  const float w = kSize, h = kSize;
  // The default Blurriness of 1 makes a single pass of one pixel, which is 1 / w in texture
  // coordinates. Material 0 steps across and material 1 steps down.
  EXPECT_TRUE(Near(Uniform(blur, "GAUSSIAN_STEP", 0), {1 / w, 0}, 1e-7f));
  EXPECT_TRUE(Near(Uniform(blur, "GAUSSIAN_STEP", 1), {0, 1 / h}, 1e-7f));
  EXPECT_EQ(Uniform(blur, "POST_EFFECT_ALPHA", 0).x, 1.0f);
  // The second number is the step of the last pass, because later passes overwrite the uniform
  // within a frame: 10 runs 10, 6, 2 and leaves 2, while 4 has one pass and leaves 4.
  const std::pair<Value, float> cases[] = {
      {value::Num(10), 2}, {V1(10), 2}, {value::Num(4), 4}, {value::Num(0), 0}, {value::Num(-2), 0}};
  for (const auto& [blurriness, last] : cases) {
    blur->SetParameter("Blurriness", blurriness);
    Frame();
    EXPECT_TRUE(Near(Uniform(blur, "GAUSSIAN_STEP", 0), {last / w, 0}, 1e-7f));
    EXPECT_TRUE(Near(Uniform(blur, "GAUSSIAN_STEP", 1), {0, last / h}, 1e-7f));
  }
}

TEST_F(BlurEffects, AnUnchangedSinglePassStepIsNotWrittenAgain) {
  tamrixcore::PostEffectPtr blur = Effect(ScriptPath("fastblur"));
  // The value must be small enough for a single pass. With several passes the step changes within
  // every frame and would be written again.
  blur->SetParameter("Blurriness", value::Num(3));
  Frame();
  // Plants a marker directly in the GPU material, unknown to the effect. If the next frame wrote
  // the step again, 3 / kSize would replace the 9s.
  glimmora::testing::SharedDevice().SetParameter(GpuMaterial(blur, 0), "GAUSSIAN_STEP", maths::vector2(9, 9));
  Frame();
  EXPECT_TRUE(Near(Uniform(blur, "GAUSSIAN_STEP", 0), {9, 9}, 0)) << "the same step writes nothing";
  blur->SetParameter("Blurriness", value::Num(10));
  Frame();
  // Blurriness 10 brings new steps, so the marker is overwritten and the last step, 2 pixels,
  // remains.
  EXPECT_TRUE(Near(Uniform(blur, "GAUSSIAN_STEP", 0), {2.0f / kSize, 0}, 1e-7f));
}

TEST_F(BlurEffects, AResizeKeepsTheStepInPixels) {
  for (const char* script : {"fastblur", "fastblur_alpha"}) {
    SCOPED_TRACE(script);
    tamrixcore::PostEffectPtr blur = PortraitEffect(script);
    blur->SetParameter("Blurriness", value::Num(4));
    Frame();
    // A step of 4 pixels is 4 / 720 of the width. After the resize the same 4 pixels must be 4 /
    // 1080, so the uniform has to change although Blurriness does not.
    EXPECT_TRUE(Near(Uniform(blur, "GAUSSIAN_STEP", 0), {4.0f / 720, 0}, 1e-8f));
    ResizeView({1080, 1920});
    EXPECT_TRUE(Near(Uniform(blur, "GAUSSIAN_STEP", 0), {4.0f / 1080, 0}, 1e-8f));
    EXPECT_TRUE(Near(Uniform(blur, "GAUSSIAN_STEP", 1), {0, 4.0f / 1920}, 1e-8f));
    portrait_->DeletePostEffect(blur);
    // `PortraitEffect` does not size the view again for the second script, so the starting size is
    // restored here.
    Resize({720, 1280});
  }
}

TEST_F(BlurEffects, TheAlphaVariantOfFastBlurClearsTheAlphaSwitchOfItsMaterials) {
  tamrixcore::PostEffectPtr blur = Effect(ScriptPath("fastblur_alpha"));
  // The base effect has 1 in this uniform. An unset uniform would read as NaN and fail, so the 0
  // must really have been written.
  for (size_t material : {0u, 1u, 2u}) EXPECT_EQ(Uniform(blur, "POST_EFFECT_ALPHA", material).x, 0.0f);
}

TEST_F(BlurEffects, ABlurredEdgeWidensWithTheBlurriness) {
  Show(StepEdge());
  tamrixcore::PostEffectPtr blur = Effect(ScriptPath("fastblur"));
  // Starting from 0 means that even blurriness 1 must leave some grey. The comparison is strict,
  // so each larger value has to widen the edge further.
  int previous = 0;
  for (float blurriness : {1.0f, 4.0f, 10.0f}) {
    SCOPED_TRACE(blurriness);
    blur->SetParameter("Blurriness", value::Num(blurriness));
    const gpu::Image frame = Frame();
    const int width = GreyCount(frame, kSize / 2);
    EXPECT_GT(width, previous);
    previous = width;
  }
}

TEST_F(BlurEffects, OneDirectionBlursOnlyAlongItAndNoneCopiesTheSceneWithAWarningEachFrame) {
  Show(StepEdge());
  tamrixcore::PostEffectPtr blur = Effect(ScriptPath("fastblur"));
  blur->SetParameter("Blurriness", value::Num(12));
  blur->SetParameter("Horizontal", value::Bool(false));
  // The columns of the step edge are uniform from top to bottom, so averaging along them changes
  // nothing and no grey appears.
  EXPECT_EQ(GreyCount(Frame(), kSize / 2), 0) << "a vertical blur of a vertical edge";
  blur->SetParameter("Horizontal", value::Num(0));
  EXPECT_GT(GreyCount(Frame(), kSize / 2), 0) << "the number 0 counts as on";
  // An empty value switches the direction off as `Bool(false)` does, unlike the number 0 above.
  // With Vertical off as well, no direction is left and the scene is copied.
  blur->SetParameter("Horizontal", Value());
  blur->SetParameter("Vertical", value::Bool(false));
  // Capturing starts only now, so the count covers the two frames below: one warning per frame.
  // The third frame has Vertical on again and must leave the count at 2.
  corelib::LogCapture log;
  for (int frame = 0; frame < 2; ++frame) EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1));
  EXPECT_EQ(log.Count("Horizontal and Vertical both false"), 2u);
  blur->SetParameter("Vertical", value::Bool(true));
  Frame();
  EXPECT_EQ(log.Count("Horizontal and Vertical both false"), 2u);
}

TEST_F(BlurEffects, DirectionalBlurTurnsItsAngleByTheAspectRatio) {
  tamrixcore::PostEffectPtr blur = PortraitEffect("directionalblur");
  EXPECT_EQ(Uniform(blur, "BlUR_LENGTH").x, 10.0f);
  // The expected direction is 0.001 * (-cos angle, sin angle * ratio), with ratio = width / height
  // = 720 / 1280 = 0.5625. Angle 0 therefore gives (-0.001, 0).
  EXPECT_TRUE(Near(Uniform(blur, "ANGLE"), {-0.001f, 0}, 1e-9f));
  struct Case {
    float angle;
    float length;
    maths::vector2 expected;
    float blurLength;
  };
  // At 90 degrees only y is left: 0.001 * 0.5625 = 0.0005625. At 45 degrees both parts start at
  // 0.000707107 and y shrinks to 0.000397748. The length loses its sign and its fraction, so -7.6
  // becomes 7.
  const Case cases[] = {{90, 10, {0, 0.0005625f}, 10},
                        {45, 10, {-0.000707107f, 0.000397748f}, 10},
                        {0, -7.6f, {-0.001f, 0}, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    blur->SetParameter("angle", value::Num(c.angle));
    blur->SetParameter("blur_length", value::Num(c.length));
    Frame();
    EXPECT_TRUE(Near(Uniform(blur, "ANGLE"), c.expected, 1e-8f));
    EXPECT_EQ(Uniform(blur, "BlUR_LENGTH").x, c.blurLength);
  }
}

// The ratio is width over height; a height of 0 yields 1 instead of a division by zero.
TEST(DirectionalBlurRatio, AViewOfNoHeightHasTheRatioOne) {
  EXPECT_EQ(DirectionalBlur::GetRatio({720, 0}), 1.0f);
  EXPECT_EQ(DirectionalBlur::GetRatio({720, 1280}), 0.5625f);
}

TEST_F(BlurEffects, MedianStepGaussSigmaAndDenoiseOffsetsFollowTheirFields) {
  tamrixcore::PostEffectPtr median = PortraitEffect("median_blur");
  EXPECT_TRUE(Near(Uniform(median, "_Step"), {0, 0}, 0));
  EXPECT_TRUE(Near(Uniform(median, "_MainSize"), {720, 1280}, 0));
  median->SetParameter("angle", value::Num(45));
  median->SetParameter("length", value::Num(3));
  Frame();
  // The step is the length turned by the angle, in pixels and not divided by the view size: 3 *
  // cos 45° = 3 * sin 45° = 2.12132.
  EXPECT_TRUE(Near(Uniform(median, "_Step"), {2.12132f, 2.12132f}, 1e-5f));
  tamrixcore::PostEffectPtr gauss = PortraitEffect("gauss");
  gauss->SetParameter("sigma", V1(2.5f));
  Frame();
  EXPECT_EQ(Uniform(gauss, "SIGMA").x, 2.5f);
  EXPECT_TRUE(Near(Uniform(gauss, "TARGETSIZE"), {720, 1280}, 0));
  tamrixcore::PostEffectPtr denoise = PortraitEffect("pdenoise");
  // The offsets are the size of one pixel in texture coordinates, 1 / 720 and 1 / 1280.
  EXPECT_TRUE(Near(Uniform(denoise, "PIXEL_OFFSETS"), {0.00138889f, 0.00078125f}, 1e-8f));
  // All three effects sit on the one portrait camera, so this single resize has to reach both the
  // denoise offsets and the gauss target size.
  ResizeView({1080, 1920});
  EXPECT_TRUE(Near(Uniform(denoise, "PIXEL_OFFSETS"), {1.0f / 1080, 1.0f / 1920}, 1e-8f));
  EXPECT_TRUE(Near(Uniform(gauss, "TARGETSIZE"), {1080, 1920}, 0));
}

TEST_F(BlurEffects, RadialBlurPlacesItsCentreInPixelsOfTheView) {
  tamrixcore::PostEffectPtr radial = PortraitEffect("radialblur");
  EXPECT_TRUE(Near(Uniform(radial, "UNIFORM_BLUR_CENTER"), {0.5f, 0.5f}, 1e-7f));
  EXPECT_EQ(Uniform(radial, "UNIFORM_BLUR_SCALE").x, 0.0f);
  EXPECT_EQ(Uniform(radial, "POST_EFFECT_ALPHA").x, 1.0f);
  radial->SetParameter("BlurScale", V1(100));
  Frame();
  EXPECT_NEAR(Uniform(radial, "UNIFORM_BLUR_SCALE").x, 0.018f, 1e-7f);
  ::testing::internal::CaptureStdout();
  // The effect prints the new size to standard output when the view changes, so the capture has to
  // be running before the resize and is ended by reading it.
  ResizeView({1080, 1920});
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("Resizeview size is: "), std::string::npos);
  Frame();
  // The centre keeps its pixel position (360, 640), the middle of the old view, and is divided by
  // the new size: 360 / 1080 = 640 / 1920 = 1/3. It does not move to the new middle.
  EXPECT_TRUE(Near(Uniform(radial, "UNIFORM_BLUR_CENTER"), {1.0f / 3, 1.0f / 3}, 1e-4f));
  tamrixcore::PostEffectPtr variant = PortraitEffect("radialblur_alpha");
  EXPECT_EQ(Uniform(variant, "POST_EFFECT_ALPHA").x, 0.0f);
}

TEST_F(BlurEffects, MosaicCellsAreFlatAndRadialBlurKeepsItsCentreSharp) {
  tamrixcore::PostEffectPtr mosaic = Effect(ScriptPath("mosaic"));
  mosaic->SetParameter("mosaic_size", Value(maths::vector2(8, 8)));
  const gpu::Image cells = Frame();
  // Each pixel must equal the top left pixel of its 8 x 8 cell exactly. The loops read whole
  // cells, so `kSize` has to be a multiple of 8.
  for (int cy = 0; cy < kSize; cy += 8)
    for (int cx = 0; cx < kSize; cx += 8)
      for (int y = cy; y < cy + 8; ++y)
        for (int x = cx; x < cx + 8; ++x)
          for (int i = 0; i < 3; ++i) ASSERT_EQ(cells.at(x, y)[i], cells.at(cx, cy)[i]) << x << ", " << y;
  // Without this a frame of one flat colour would pass the loop above.
  EXPECT_NE(cells.at(0, 0)[0], cells.at(kSize - 1, 0)[0]) << "the cells follow the picture";
  // The mosaic has to go before the radial blur is tested, or it would flatten the one-pixel
  // checks.
  camera_->DeletePostEffect(mosaic);

  Show(Checks());
  tamrixcore::PostEffectPtr radial = Effect(ScriptPath("radialblur"));
  radial->SetParameter("BlurScale", V1(100));
  const gpu::Image blurred = Frame();
  // Both probed pixels, (c, c) and (2, 2), are white in `Checks` because their coordinates add up
  // to an even number. An even mix of the checks would be about 128, some 127 away from white.
  const int c = kSize / 2;
  // One-pixel checks averaged over n pixels lose about 1 - 1/n of their contrast: the centre's
  // samples stay within a fraction of a pixel, a corner's spread over several.
  for (int i = 0; i < 3; ++i)
    EXPECT_LT(std::abs(blurred.at(c, c)[i] - picture_.at(c, c)[i]), 48) << "the centre";
  EXPECT_GT(std::abs(blurred.at(2, 2)[0] - picture_.at(2, 2)[0]), 64) << "a corner";
}

TEST_F(BlurEffects, DenoiseSmoothsThePicture) {
  Show(Checks());
  Effect(ScriptPath("pdenoise"));
  // Horizontal neighbours in `Checks` differ by 255, the largest possible difference, so a plain
  // copy has full roughness and fails. Smoothing has to remove more than half of it.
  EXPECT_LT(Roughness(Frame()), Roughness(picture_) / 2);
}

}  // namespace
}  // namespace glimmora::posteffect::testing

namespace glimmora::posteffect::testing {
namespace {

// The frame displacement's materials by position: grey, x blur, y blur, displacement, blend.
enum FrameStage : size_t { kGrey = 0, kAcross, kDown, kDisplace, kBlend };

// Takes over the uniform and portrait helpers unchanged; the separate type gives these tests a
// suite of their own.
class FrameDisplacementEffect : public BlurEffects {};

TEST_F(FrameDisplacementEffect, PublishesItsFieldsInOrderWithTheirDefaults) {
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("framedisp"));
  EXPECT_EQ(effect->Queue(), 100);
  EXPECT_EQ(effect->GetParameter("Queue"), value::Int(100));
  const std::vector<std::string> published = {
      "SourceTex", "Source",         "Brightness",       "Saturation", "Contrast",    "Blurriness",
      "FrameTex",  "VerticalOffset", "HorizontalOffset", "BlendMode",  "BlendOpacity"};
  std::vector<std::string> registered = effect->RegisteredParameters();
  // Source is taken out of both lists, so the comparison holds whether or not a field without a
  // value is registered. The order of the remaining names still counts.
  std::erase(registered, "Source");  // published without a value
  std::vector<std::string> expected = published;
  std::erase(expected, "Source");
  EXPECT_EQ(registered, expected);
  EXPECT_TRUE(effect->GetParameter("Source").isAbsent());
  const auto source = effect->GetParameter("SourceTex").asHandleOf<tamrixcore::TextureEntity>();
  const auto frame = effect->GetParameter("FrameTex").asHandleOf<tamrixcore::TextureEntity>();
  ASSERT_TRUE(source && frame);
  EXPECT_NE(source, frame) << "two texture objects";
  Frame();
  EXPECT_EQ(Uniform(effect, "_BlendMode", kBlend).x, 2.0f);
  EXPECT_EQ(Uniform(effect, "_BlendOpacity", kBlend).x, 2.0f);
  // BlendOpacity stays at its default of 2 after this, which shows that setting "strength" does
  // not reach the blend material.
  effect->SetParameter("strength", value::Num(0.5));
  Frame();
  EXPECT_EQ(Uniform(effect, "_BlendOpacity", kBlend).x, 2.0f) << "the filter strength is not read";
}

TEST_F(FrameDisplacementEffect, BlurStepsAreWrittenOnlyWhenTheyChange) {
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("framedisp"));
  const float w = kSize, h = kSize;
  EXPECT_TRUE(Near(Uniform(effect, "GAUSSIAN_STEP", kAcross), {1 / w, 0}, 1e-7f));
  // Same schedule as the fast blur: 5 runs 5, 1 and leaves 1, 16 runs 16, 12, 8, 4 and leaves 4,
  // and 0 or less makes one pass with step 0.
  const std::pair<Value, float> cases[] = {
      {V1(10), 2}, {value::Num(5), 1}, {V1(16), 4}, {V1(0), 0}, {V1(-1), 0}};
  for (const auto& [blurriness, last] : cases) {
    effect->SetParameter("Blurriness", blurriness);
    Frame();
    EXPECT_TRUE(Near(Uniform(effect, "GAUSSIAN_STEP", kAcross), {last / w, 0}, 1e-7f));
    EXPECT_TRUE(Near(Uniform(effect, "GAUSSIAN_STEP", kDown), {0, last / h}, 1e-7f));
  }
  // Blurriness 3 is a single pass, so the step stays the same from frame to frame and the marker
  // set below can survive.
  effect->SetParameter("Blurriness", V1(3));
  Frame();
  glimmora::testing::SharedDevice().SetParameter(GpuMaterial(effect, kAcross), "GAUSSIAN_STEP",
                                                 maths::vector2(9, 9));
  Frame();
  EXPECT_TRUE(Near(Uniform(effect, "GAUSSIAN_STEP", kAcross), {9, 9}, 0))
      << "one unchanged pair writes nothing";
  effect->SetParameter("Blurriness", V1(10));
  Frame();
  EXPECT_TRUE(Near(Uniform(effect, "GAUSSIAN_STEP", kAcross), {2 / w, 0}, 1e-7f));
}

TEST_F(FrameDisplacementEffect, AResizeKeepsTheStepInPixels) {
  // 3 pixels make one pass, so the uniforms hold 3 divided by the width and by the height, and
  // must be rewritten for the new size with Blurriness unchanged.
  tamrixcore::PostEffectPtr effect = PortraitEffect("framedisp");
  effect->SetParameter("Blurriness", V1(3));
  Frame();
  EXPECT_TRUE(Near(Uniform(effect, "GAUSSIAN_STEP", kAcross), {3.0f / 720, 0}, 1e-8f));
  EXPECT_TRUE(Near(Uniform(effect, "GAUSSIAN_STEP", kDown), {0, 3.0f / 1280}, 1e-8f));
  ResizeView({1080, 1920});
  Frame();
  EXPECT_TRUE(Near(Uniform(effect, "GAUSSIAN_STEP", kAcross), {3.0f / 1080, 0}, 1e-8f));
  EXPECT_TRUE(Near(Uniform(effect, "GAUSSIAN_STEP", kDown), {0, 3.0f / 1920}, 1e-8f));
}

TEST_F(FrameDisplacementEffect, TheAlphaVariantLeavesTheGreyMaterialAlone) {
  tamrixcore::PostEffectPtr base = Effect(ScriptPath("framedisp"));
  tamrixcore::PostEffectPtr variant = Effect(ScriptPath("framedisp_alpha"));
  EXPECT_EQ(variant->Queue(), 100);
  for (size_t stage : {kAcross, kDown, kDisplace, kBlend}) {
    EXPECT_EQ(Uniform(base, "POST_EFFECT_ALPHA", stage).x, 1.0f) << stage;
    EXPECT_EQ(Uniform(variant, "POST_EFFECT_ALPHA", stage).x, 0.0f) << stage;
  }
  // NaN is what `AsVector2` returns for a uniform it cannot find, so this shows that the grey
  // material has no alpha switch, rather than one set to 0.
  EXPECT_TRUE(std::isnan(Uniform(variant, "POST_EFFECT_ALPHA", kGrey).x));
}

TEST_F(FrameDisplacementEffect, TheGreyMapFollowsAReplacedSourceUntilTheFirstOneIsPutBack) {
  // A black picture, an overlay whose red rises from left to right, moved by (grey - 0.5) * 0.5.
  Show(glimmora::testing::Solid(kSize, kSize, 0, 0, 0));
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("framedisp"));
  // Kept so that the very same texture can be put back at the end; while it is the source, the
  // grey map is made from the scene.
  const Value first = effect->GetParameter("SourceTex");
  effect->SetParameter("FrameTex", Value(PixelTexture(glimmora::testing::Gradient(kSize, kSize))));
  effect->SetParameter("HorizontalOffset", V1(0.5f));
  // With this mode at opacity 1 over a black picture, the red that is drawn is the overlay's own,
  // so the pixel tells which coordinate was sampled.
  effect->SetParameter("BlendMode", V1(1));
  effect->SetParameter("BlendOpacity", V1(1));
  const int x = kSize / 2, y = kSize / 2;
  // The overlay's red at a texture coordinate u is about 255 u.
  const auto red = [&](const gpu::Image& image) { return static_cast<int>(image.at(x, y)[0]); };
  const int fromScene = red(Frame());
  // Black is grey 0, so the shift is (0 - 0.5) * 0.5 = -0.25. The middle pixel samples the overlay
  // at 0.25, which is a red of about 64.
  EXPECT_NEAR(fromScene, 255 * (0.5 - 0.25), 12) << "black moves the overlay left by a quarter";
  effect->SetParameter("SourceTex",
                       Value(PixelTexture(glimmora::testing::Solid(kSize, kSize, 255, 255, 255))));
  // White shifts by +0.25, so the sample is at 0.75 with a red of about 191. That is far beyond
  // the tolerance of 12 from the first result, so a grey map that was not renewed would be
  // noticed.
  EXPECT_NEAR(red(Frame()), 255 * (0.5 + 0.25), 12) << "white moves it right by a quarter";
  effect->SetParameter("SourceTex", first);
  // Equality is exact here: with the first texture back, the grey map must come from the scene
  // again and give the same pixel as before.
  EXPECT_EQ(red(Frame()), fromScene);
}

}  // namespace
}  // namespace glimmora::posteffect::testing
