// The enhancement passes: "smart_enhance" (its sizes by view and model level, its targets renewed on a
// level change, its platform default, the fields it sends only on a change, statistics from Original
// applied to Scene, the split) and "clear" (its sizes and offsets, its five passes, a sharper edge and
// an unchanged flat area); both draw on with a field of the wrong kind or a material missing.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <variant>

#include "core/global_flags.h"
#include "effect_fixture.h"
#include "missing_file.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/enhance/clarity.h"
#include "posteffect/enhance/smart_enhance.h"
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

const std::string kSmart = ScriptPath("smart_enhance");
const std::string kClear = ScriptPath("clear");

// A missing value or one of another kind becomes NaN, which equals nothing, so the caller's
// expectation fails where std::get would throw.
template <class T>
T As(const std::optional<gpu::UniformValue>& value) {
  if (value)
    if (const T* v = std::get_if<T>(&*value)) return *v;
  return T(std::nanf(""));
}

class Enhance : public EffectTest {
 protected:
  // The framework draws through the recorder, while Frame() and Uniform() read from the shared
  // device it wraps.
  gpu::IDevice& DrawingDevice() override { return recorder_; }
  // Draws one frame and returns this effect's own draws in order, so draws[0] is its first pass;
  // the picture's quad and other effects are filtered out by material. The ids are collected after
  // the frame, which takes in any material first made during it.
  std::vector<RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    // The tests below look up draw.uniforms with at(), and the names they read are all in this
    // list. A test of another uniform needs its name added here.
    recorder_.Watch({"texBlurWidthOffset1", "texBlurHeightOffset1", "texBlurWidthOffset2",
                     "texBlurHeightOffset2", "texBlurWidthOffset3", "texBlurHeightOffset3", "widthOffset",
                     "heightOffset", "blurAlpha", "sharpen", "smoothScaleFactor", "SPLIT_RATIO", "FRAME_SIZE",
                     "HISTOGRAM_SIZE"});
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }
  // The names written to the effect's materials in the last recorded frame, textures aside.
  std::multiset<std::string> ValueWrites() const {
    // A multiset keeps repeats, so a field sent twice in a frame doesn't pass for one sent once.
    std::multiset<std::string> names;
    for (const auto& [material, name] : recorder_.Writes())
      if (name != "CUR_FRAME" && name != "HISTOGRAM" && name != "RGB_LUT") names.insert(name);
    return names;
  }
  // Reads what the material holds now, with no draw needed, whereas draw.uniforms belongs to one
  // recorded pass.
  std::optional<gpu::UniformValue> Uniform(const tamrixcore::PostEffectPtr& effect, std::size_t material,
                                           std::string_view name) {
    return SharedDevice().GetParameter(GpuMaterial(effect, material), name);
  }

  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
};

// --- smart_enhance ---

TEST(SmartEnhanceSizes, TheProcessingAndHistogramSizesFollowTheViewAndTheLevel) {
  // The view is scaled down to the level's width limit (54, 108 or 540) with its proportions kept,
  // and a narrower view stays as it is. Each histogram side is then rounded up to a multiple of
  // 16. For 1920 x 1080 at level 2 the height is 1080 * 540 / 1920 = 303.75, kept as a fraction,
  // and the histogram is 544 x 304. A 480 x 854 view is under the limit, and its 854 rounds up to
  // 864.
  struct Case {
    maths::vector2 view;
    float level;
    maths::vector2 processing, histogram;
  };
  const Case cases[] = {
      {{720, 1280}, 2, {540, 960}, {544, 960}},      {{1080, 1920}, 2, {540, 960}, {544, 960}},
      {{720, 1280}, 1, {108, 192}, {112, 192}},      {{1080, 1920}, 1, {108, 192}, {112, 192}},
      {{720, 1280}, 0, {54, 96}, {64, 96}},          {{1080, 1920}, 0, {54, 96}, {64, 96}},
      {{1920, 1080}, 2, {540, 303.75f}, {544, 304}}, {{480, 854}, 2, {480, 854}, {480, 864}},
      {{540, 960}, 2, {540, 960}, {544, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.view.x) + " x " + std::to_string(c.view.y) + " level " +
                 std::to_string(c.level));
    const maths::vector2 processing =
        SmartEnhance::ProcessingSize(c.view, SmartEnhance::MaxFrameWidth(c.level));
    EXPECT_EQ(processing, c.processing);
    EXPECT_EQ(SmartEnhance::HistogramSize(processing), c.histogram);
  }
  // A level between whole numbers takes the lower one's limit, so 2.7 counts as 2; negative and
  // NaN levels get the smallest limit, 54.
  for (const auto& [level, width] : {std::pair{0.5f, 54.0f}, std::pair{1.5f, 108.0f}, std::pair{2.7f, 540.0f},
                                     std::pair{-1.0f, 54.0f}, std::pair{std::nanf(""), 54.0f}})
    EXPECT_EQ(SmartEnhance::MaxFrameWidth(level), width) << level;
}

// The effect draws three passes: draws[0] fills the histogram target, draws[1] the table target,
// and draws[2] applies the tables to the frame. The set of seen ids tells a renewed target from a
// kept one, because insert() reports true just for an id not met before.
TEST_F(Enhance, SmartEnhancePublishesSixteenFieldsAndRenewsItsTargetsOnALevelChange) {
  tamrixcore::PostEffectPtr effect = Effect(kSmart);
  EXPECT_EQ(effect->Queue(), 100);
  EXPECT_EQ(effect->RegisteredParameters(),
            (std::vector<std::string>{
                "gamma_rgb", "alpha_high_rgb", "alpha_high_diff_gain_rgb", "alpha_high_diff_gain_rgb_min",
                "alpha_high_diff_gain_rgb_max", "alpha_low_rgb", "alpha_low_diff_gain_rgb",
                "alpha_low_diff_gain_rgb_min", "alpha_low_diff_gain_rgb_max", "g0_gain_rgb", "sigma_rgb",
                "beta_rgb", "saturation_gain", "model_level", "split_direction", "split_ratio"}));
  EXPECT_EQ(effect->GetParameter("sigma_rgb"), Value(maths::vector3(88.3f)));
  // These two fields can be read although they are not in the published list above.
  EXPECT_EQ(effect->GetParameter("gamma_rgb_bak"), Value(maths::vector3(1.1f)));
  EXPECT_EQ(effect->GetParameter("block_size"), Value(maths::vector2(16, 16)));
  // The 64 x 64 view is narrower than every limit but level 0's 54.
  std::vector<RecordedEvent> draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 3u);
  const gpu::RenderTargetHandle histogram = draws[0].target, lut = draws[1].target;
  EXPECT_EQ(SharedDevice().GetTargetSize(histogram), (gpu::TextureSize{64, 64}));
  EXPECT_EQ(As<maths::vector2>(draws[0].uniforms.at("FRAME_SIZE")), maths::vector2(64, 64));
  struct Case {
    float level;
    maths::vector2 processing;
    gpu::TextureSize histogram;
  };
  // Each change makes new targets, also when the sizes come out the same (2 to 2.7).
  std::set<std::uint32_t> seen = {histogram.id, lut.id};
  for (const Case& c :
       {Case{0, {54, 54}, {64, 64}}, Case{2, {64, 64}, {64, 64}}, Case{2.7f, {64, 64}, {64, 64}}}) {
    SCOPED_TRACE(c.level);
    effect->SetParameter("model_level", value::Num(c.level));
    draws = RecordFrame(effect);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_TRUE(seen.insert(draws[0].target.id).second) << "a new histogram target";
    EXPECT_TRUE(seen.insert(draws[1].target.id).second) << "a new table target";
    EXPECT_EQ(SharedDevice().GetTargetSize(draws[0].target), c.histogram);
    for (const RecordedEvent& draw : draws)
      EXPECT_EQ(As<maths::vector2>(draw.uniforms.at("FRAME_SIZE")), c.processing);
    EXPECT_EQ(effect->GetParameter("proc_frame_size"), Value(c.processing));
  }
  // An unchanged level renews nothing.
  draws = RecordFrame(effect);
  EXPECT_FALSE(seen.insert(draws[0].target.id).second);
  // A resize keeps the level's limit.
  effect->SetParameter("model_level", value::Num(0));
  // Lets the level change take effect before the resize, so that what the next recorded frame
  // shows is due to the resize alone.
  Frame();
  ASSERT_TRUE(engine_.GetFramework().SetResolution({128, 96}));
  tamrixcore::RenderTargetPtr wide = glimmora::testing::EngineTarget(128, 96);
  camera_->AttachRenderTarget(wide);
  draws = RecordFrame(effect);
  // The height is 96 * 54 / 128 = 40.5, and the histogram rounds 54 x 40.5 up to 64 x 48.
  EXPECT_EQ(As<maths::vector2>(draws[2].uniforms.at("FRAME_SIZE")), maths::vector2(54, 96 * 54.0f / 128));
  EXPECT_EQ(SharedDevice().GetTargetSize(draws[0].target), (gpu::TextureSize{64, 48}));
  camera_->AttachRenderTarget(target_);
  ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
  camera_->DeletePostEffect(effect);
}

TEST_F(Enhance, SigmaFollowsThePlatformFlagAsSetBeforeInitialize) {
  // The flag is read while Effect() creates the resource, so it has to be set before that call and
  // can be put back right after. It is global: left on, it would also reach the second effect and
  // later tests.
  core::SetFlag("_PLATFORM_IOS", value::Bool(true));
  tamrixcore::PostEffectPtr ios = Effect(kSmart);
  core::SetFlag("_PLATFORM_IOS", value::Bool(false));
  EXPECT_EQ(ios->GetParameter("sigma_rgb"), Value(maths::vector3(90.3f)));
  // The value is already on the table material here, before a frame has been drawn.
  EXPECT_EQ(As<maths::vector3>(Uniform(ios, 1, "SIGMA_RGB")), maths::vector3(90.3f));
  tamrixcore::PostEffectPtr other = Effect(kSmart);
  EXPECT_EQ(As<maths::vector3>(Uniform(other, 1, "SIGMA_RGB")), maths::vector3(88.3f));
  Frame();
  EXPECT_EQ(ios->GetParameter("sigma_rgb"), Value(maths::vector3(90.3f))) << "read once";
  camera_->DeletePostEffect(other);
  camera_->DeletePostEffect(ios);
}

TEST_F(Enhance, SmartEnhanceSendsAFieldOnlyWhenItChanged) {
  tamrixcore::PostEffectPtr effect = Effect(kSmart);
  // The first frame may still carry the initial values, so it is drawn unrecorded; the recorded
  // one after it must be free of field writes.
  Frame();
  RecordFrame(effect);
  EXPECT_TRUE(ValueWrites().empty()) << "nothing changed, nothing sent";
  effect->SetParameter("gamma_rgb", Value(maths::vector3(1.3f, 1.2f, 1.1f)));
  RecordFrame(effect);
  EXPECT_EQ(ValueWrites(), std::multiset<std::string>{"GAMMA_RGB"});
  EXPECT_EQ(recorder_.Writes().front().first, GpuMaterial(effect, 1)) << "to the table material";
  effect->SetParameter("split_ratio", value::Num(0.3));
  const std::vector<RecordedEvent> draws = RecordFrame(effect);
  EXPECT_EQ(ValueWrites(), std::multiset<std::string>{"SPLIT_RATIO"});
  EXPECT_FLOAT_EQ(As<float>(draws[2].uniforms.at("SPLIT_RATIO")), 0.3f);
  // After the frame that sent the new ratio, the _bak field holds it too.
  EXPECT_EQ(effect->GetParameter("split_ratio_bak"), value::Num(0.3));
  camera_->DeletePostEffect(effect);
}

// A low-contrast frame: rows from 100 (top) to 140 (bottom), the same in every column.
gpu::Image LowContrast() {
  // The division is in whole numbers: row 32 gets 100 + 1280 / 63 = 120. Three channels are
  // filled, and alpha stays as Solid() set it.
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      std::fill_n(image.at(x, y), 3, static_cast<std::uint8_t>(100 + 40 * y / (kSize - 1)));
  return image;
}

// The standard deviation of the green channel: the root of the mean square less the squared mean.
// Half the pixels at 100 and half at 140 would give 20.
double Spread(const gpu::Image& image) {
  double sum = 0, squares = 0;
  const int n = image.width * image.height;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      sum += image.at(x, y)[1];
      squares += image.at(x, y)[1] * image.at(x, y)[1];
    }
  return std::sqrt(squares / n - (sum / n) * (sum / n));
}

// Ratio 0 must leave the picture as it was, and ratio 1 gives the fully enhanced frame, kept in
// whole. At 0.5 both serve as references: a pixel inside the share is compared with whole and one
// outside it with picture_, once for each split direction.
TEST_F(Enhance, TheSplitShowsTheEnhancedFrameOnlyInsideItsShare) {
  Show(LowContrast());
  tamrixcore::PostEffectPtr effect = Effect(kSmart);
  effect->SetParameter("split_ratio", value::Num(0));
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "smart_enhance_split_0"));
  effect->SetParameter("split_ratio", value::Num(1));
  const gpu::Image whole = Frame();
  EXPECT_GT(Spread(whole), Spread(picture_) * 1.2) << "the spread grows";
  // Every pixel goes through the curves; some lie near where the S-curve and the gamma cancel.
  int changed = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) changed += std::abs(whole.at(x, y)[1] - picture_.at(x, y)[1]) > 1;
  EXPECT_GT(changed, kSize * kSize * 2 / 3);
  struct Case {
    float direction;
    bool across;  // the share runs from the left edge; else from the top
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.direction);
    effect->SetParameter("split_direction", value::Num(c.direction));
    effect->SetParameter("split_ratio", value::Num(0.5));
    const gpu::Image half = Frame();
    int inside = 0, differs = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const int along = c.across ? x : y;
        const int difference = std::abs(half.at(x, y)[1] - picture_.at(x, y)[1]);
        // The edge lies at 32. Positions 0 to 30 must be enhanced and 33 to 63 untouched; 31 and
        // 32 go unchecked, as pixels next to the edge may fall on either side.
        if (along <= kSize / 2 - 2) {
          ++inside;
          differs += difference > 1;
          ASSERT_NEAR(half.at(x, y)[1], whole.at(x, y)[1], 1) << "enhanced at " << x << "," << y;
        } else if (along >= kSize / 2 + 1) {
          ASSERT_LE(difference, 1) << x << "," << y;
        }
      }
    // Where whole and picture_ happen to agree, the comparison with whole proves little. inside is
    // 31 * 64 = 1984, so more than 661 of those pixels must really differ from the picture.
    EXPECT_GT(differs, inside / 3);
  }
  camera_->DeletePostEffect(effect);
}

// The tables of a plain frame are kept, then an invert is put in front of the effect. If the
// statistics followed the scene, the tables would change; if the tables were applied to Original,
// the output would stay the same. The test rules out both.
TEST_F(Enhance, TheStatisticsComeFromOriginalAndTheTablesApplyToScene) {
  Show(LowContrast());
  tamrixcore::PostEffectPtr effect = Effect(kSmart);
  std::vector<RecordedEvent> draws = RecordFrame(effect);
  const gpu::Image tables = *SharedDevice().ReadPixels(draws[1].target);
  const gpu::Image plain = Frame();
  tamrixcore::PostEffectPtr invert = Effect(ScriptPath("invert"));
  // Queue 10 comes before smart_enhance's 100, so the tables are applied to the inverted frame.
  invert->SetQueue(10);
  invert->SetParameter("blendFactor", Value(maths::vector1{100.0f}));
  draws = RecordFrame(effect);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(*SharedDevice().ReadPixels(draws[1].target), tables, 0,
                                             "smart_enhance_tables"))
      << "the tables as without the invert";
  const gpu::Image inverted = Frame();
  // The inverted frame goes through the tables: its top rows (dark inverted: 255 - 100) come out
  // unlike the plain frame's.
  EXPECT_GT(std::abs(inverted.at(5, 5)[1] - plain.at(5, 5)[1]), 60);
  camera_->DeletePostEffect(invert);
  camera_->DeletePostEffect(effect);
}

TEST_F(Enhance, SmartEnhanceDrawsOnWithAFieldOfTheWrongKindOrAMissingMaterial) {
  {
    tamrixcore::PostEffectPtr effect = Effect(kSmart);
    // The capture starts after creation and so covers the frames alone. Three frames with one
    // message per field show that the complaint is not repeated each frame.
    corelib::LogCapture log;
    effect->SetParameter("split_ratio", Value(std::string("half")));
    effect->SetParameter("gamma_rgb", value::Num(2));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RecordFrame(effect).size(), 3u);
    EXPECT_EQ(log.Count("split_ratio"), 1u);
    EXPECT_EQ(log.Count("gamma_rgb"), 1u);
    // The entity still answers with the value that was written, while the material keeps the
    // default, 1.1.
    EXPECT_EQ(effect->GetParameter("split_ratio"), Value(std::string("half")));
    EXPECT_EQ(As<maths::vector3>(Uniform(effect, 1, "GAMMA_RGB")), maths::vector3(1.1f));
    camera_->DeletePostEffect(effect);
  }
  // This capture has to start before the effect is created, since the missing file is logged
  // during creation.
  corelib::LogCapture log;
  tamrixcore::PostEffectPtr effect;
  {
    // Hides one material file for the length of this block. Effect() still expects creation to
    // succeed, and the frame drawn afterwards must show the picture as if there were no effect.
    RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), "comm:", folder_.path(),
                        "documents/shaders/posteffect/smart_enhance/lut_gen_step.material");
    effect = Effect(kSmart);
  }
  EXPECT_GE(log.Count("lut_gen_step.material"), 1u);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "smart_enhance_missing"));
  camera_->DeletePostEffect(effect);
}

TEST_F(Enhance, SmartEnhanceIsFoundByItsScriptFileToo) {
  // The path with its extension must lead to the same effect, recognised here by its queue and its
  // number of fields.
  tamrixcore::PostEffectPtr effect = Effect(kSmart + ".lua");
  EXPECT_EQ(effect->Queue(), 100);
  EXPECT_EQ(effect->RegisteredParameters().size(), 16u);
  camera_->DeletePostEffect(effect);
}

// --- clear ---

TEST(ClaritySizes, AThirdOfTheViewAndItsTexelsKeepTheirFractions) {
  // The first pair of offsets is one texel of the third-size image, taken from the unrounded size:
  // 1280 / 3 = 426.67 gives 0.00234375. The second pair is one texel of the full view, 1 / 1280
  // and 1 / 720.
  struct Case {
    maths::vector2 view;
    maths::vector2 downsample;
    double hOffset, wOffset, hOffset2, wOffset2;
  };
  for (const Case& c : {Case{{720, 1280}, {240, 1280.0f / 3}, 0.00234375, 1.0 / 240, 1.0 / 1280, 1.0 / 720},
                        Case{{1080, 1920}, {360, 640}, 0.0015625, 1.0 / 360, 1.0 / 1920, 1.0 / 1080}}) {
    const Clarity::Offsets o = Clarity::OffsetsOf(c.view);
    EXPECT_EQ(o.downsample, c.downsample);
    EXPECT_NEAR(o.hOffset, c.hOffset, 1e-9);
    EXPECT_NEAR(o.wOffset, c.wOffset, 1e-9);
    EXPECT_NEAR(o.hOffset2, c.hOffset2, 1e-9);
    EXPECT_NEAR(o.wOffset2, c.wOffset2, 1e-9);
  }
  EXPECT_EQ(Clarity::OffsetsOf({0, 0}).hOffset, 0.0f) << "no division by zero";
}

TEST_F(Enhance, ClearDrawsFivePassesWithTheirOffsetsAndKeepsItsTargetsOnAResize) {
  tamrixcore::PostEffectPtr effect = Effect(kClear);
  EXPECT_EQ(effect->Queue(), 320);
  EXPECT_EQ(effect->RegisteredParameters(),
            (std::vector<std::string>{"blurAlpha_params", "sharpen_params", "smoothScaleFactor_params"}));
  EXPECT_EQ(effect->GetParameter("sharpen_params"), value::Num(0.05f));
  std::vector<RecordedEvent> draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 5u);
  // 64 / 3 is 21.33, so third is 0.046875, although the targets checked below have 21 whole texels
  // a side. An offset worked out from 21 would be 0.0476 and fail.
  const float third = 1.0f / (kSize / 3.0f), pixel = 1.0f / kSize;
  struct Expected {
    const char* width;
    const char* height;
    float w, h;
  };
  // The blurs alternate between a vertical and a horizontal step, and the last pass steps one
  // full-size texel both ways. Passes three and four need opposite offsets under the same uniform
  // names, hence the check below that they use separate materials.
  const Expected expected[] = {{"texBlurWidthOffset1", "texBlurHeightOffset1", 0, third},
                               {"texBlurWidthOffset2", "texBlurHeightOffset2", third, 0},
                               {"texBlurWidthOffset3", "texBlurHeightOffset3", 0, third},
                               {"texBlurWidthOffset3", "texBlurHeightOffset3", third, 0},
                               {"widthOffset", "heightOffset", pixel, pixel}};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_FLOAT_EQ(As<float>(draws[i].uniforms.at(expected[i].width)), expected[i].w);
    EXPECT_FLOAT_EQ(As<float>(draws[i].uniforms.at(expected[i].height)), expected[i].h);
    if (i < 4) {
      EXPECT_EQ(SharedDevice().GetTargetSize(draws[i].target), (gpu::TextureSize{21, 21}));
    }
  }
  EXPECT_EQ(draws[2].material.id == draws[3].material.id, false) << "two instances of the alpha blur";
  EXPECT_FLOAT_EQ(As<float>(draws[4].uniforms.at("sharpen")), 0.05f);
  // A field reaches the fuse on the next frame; a resize moves the offsets, not the targets.
  effect->SetParameter("sharpen_params", value::Num(0.4));
  ASSERT_TRUE(engine_.GetFramework().SetResolution({96, 120}));
  tamrixcore::RenderTargetPtr other = glimmora::testing::EngineTarget(96, 120);
  camera_->AttachRenderTarget(other);
  draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_FLOAT_EQ(As<float>(draws[4].uniforms.at("sharpen")), 0.4f);
  // A third of 96 x 120 is 32 x 40, so the offsets become 1 / 32 and 1 / 40 even though the
  // targets stay at 21 x 21.
  EXPECT_FLOAT_EQ(As<float>(draws[0].uniforms.at("texBlurHeightOffset1")), 1.0f / 40);
  EXPECT_FLOAT_EQ(As<float>(draws[1].uniforms.at("texBlurWidthOffset2")), 1.0f / 32);
  EXPECT_FLOAT_EQ(As<float>(draws[4].uniforms.at("widthOffset")), 1.0f / 96);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(SharedDevice().GetTargetSize(draws[i].target), (gpu::TextureSize{21, 21})) << i;
  EXPECT_EQ(effect->GetParameter("downsamplesize"), Value(maths::vector2(32, 40)));
  camera_->AttachRenderTarget(target_);
  ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
  camera_->DeletePostEffect(effect);
}

TEST_F(Enhance, ClearSteepensABlurredStepAndLeavesAFlatAreaAlone) {
  // Flat grey 80 on the left, a soft ramp over 12 pixels to 180 on the right.
  gpu::Image step = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
  // The ramp climbs 100 / 12 = 8.33 a column from x = 34 to x = 46, so after truncation
  // neighbouring columns on it differ by 8 or 9.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      std::fill_n(step.at(x, y), 3,
                  static_cast<std::uint8_t>(80 + 100 * std::clamp((x - 34) / 12.0, 0.0, 1.0)));
  Show(step);
  tamrixcore::PostEffectPtr effect = Effect(kClear);
  effect->SetParameter("sharpen_params", value::Num(0.5));
  const gpu::Image out = Frame();
  // The outermost rows and columns are skipped to keep the frame's border out of the result, and
  // the flat check stops at column 21, well short of the ramp at 34.
  for (int y = 4; y < kSize - 4; ++y) {
    for (int x = 2; x < 22; ++x) ASSERT_NEAR(out.at(x, y)[0], 80, 2) << "flat at " << x << "," << y;
    int steepest = 0, before = 0;
    for (int x = 30; x < 50; ++x) {
      steepest = std::max(steepest, out.at(x + 1, y)[0] - out.at(x, y)[0]);
      before = std::max(before, step.at(x + 1, y)[0] - step.at(x, y)[0]);
    }
    // before is 9 in this picture, so the steepest step has to reach at least 12.
    EXPECT_GT(steepest, before + 2) << "row " << y;
  }
  camera_->DeletePostEffect(effect);
}

TEST_F(Enhance, ClearDrawsOnWithAFieldOfTheWrongKindOrAMissingMaterial) {
  {
    tamrixcore::PostEffectPtr effect = Effect(kClear);
    corelib::LogCapture log;
    // A string where a number belongs: the last pass goes on with 0.6, and two frames log the
    // field once.
    effect->SetParameter("blurAlpha_params", Value(std::string("much")));
    for (int i = 0; i < 2; ++i) {
      const std::vector<RecordedEvent> draws = RecordFrame(effect);
      ASSERT_EQ(draws.size(), 5u);
      EXPECT_FLOAT_EQ(As<float>(draws[4].uniforms.at("blurAlpha")), 0.6f);
    }
    EXPECT_EQ(log.Count("blurAlpha_params"), 1u);
    camera_->DeletePostEffect(effect);
  }
  corelib::LogCapture log;
  tamrixcore::PostEffectPtr effect;
  {
    // The file is hidden just while the effect is created. The effect then stays on the camera for
    // the Frame() below, which must match the picture to within 1.
    RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), "comm:", folder_.path(),
                        "documents/material/Btedge.material");
    effect = Effect(kClear);
  }
  EXPECT_GE(log.Count("Btedge.material"), 1u);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "clear_missing"));
  camera_->DeletePostEffect(effect);
}

}  // namespace
}  // namespace glimmora::posteffect::testing
