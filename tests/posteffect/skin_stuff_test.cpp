// The face-part skin fill: the background it draws with no part flagged (predicted by a CPU copy of
// the smoothing formula), the fill of flagged parts inside their masks from the skin of the
// reference rectangles, the order of the parts, the passes of a frame with their inputs, its
// targets' sampling and a change of view size.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <variant>

#include "missing_file.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/skin/skin_stuff.h"
#include "recorded_effect.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using value::Value;

constexpr maths::vector3 kSkin{200, 150, 120};
constexpr maths::vector3 kBrow{60, 40, 30};

void Paint(gpu::Image& image, int x0, int y0, int x1, int y1, maths::vector3 colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint8_t* p = image.at(x, y);
      p[0] = static_cast<uint8_t>(colour.x);
      p[1] = static_cast<uint8_t>(colour.y);
      p[2] = static_cast<uint8_t>(colour.z);
      p[3] = 255;
    }
}

// Skin with a deterministic grain of +-12 on every channel, so smoothing shows.
gpu::Image NoisySkin() {
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 0, 0, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int grain = ((x * 37 + y * 91) % 25) - 12;
      Paint(image, x, y, x + 1, y + 1, kSkin + maths::vector3(static_cast<float>(grain)));
    }
  return image;
}

// One pass of the edge-preserving smoothing as the material computes it: a 7 x 7 window, spatial
// weight exp(-r^2 / 8), range weight exp(-|d|^2 / (2 sigma^2)) on 0..1 colours, rounded to bytes as
// a target stores it; edge texels repeat outside the picture.
gpu::Image Bilateral(const gpu::Image& in, float sigma) {
  gpu::Image out = in;
  auto channel = [&](int x, int y, int c) {
    x = std::clamp(x, 0, in.width - 1);
    y = std::clamp(y, 0, in.height - 1);
    return in.at(x, y)[c] / 255.0f;
  };
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      float sum[3] = {0, 0, 0};
      float total = 0;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
          float d2 = 0;
          for (int c = 0; c < 3; ++c) {
            const float d = channel(x + dx, y + dy, c) - channel(x, y, c);
            d2 += d * d;
          }
          const float w = std::exp(-(dx * dx + dy * dy) / 8.0f) * std::exp(-d2 / (2 * sigma * sigma));
          for (int c = 0; c < 3; ++c) sum[c] += channel(x + dx, y + dy, c) * w;
          total += w;
        }
      for (int c = 0; c < 3; ++c)
        out.at(x, y)[c] = static_cast<uint8_t>(std::lround(sum[c] / total * 255.0f));
    }
  return out;
}

// The largest channel difference between two pictures, `margin` pixels in from every side.
int InteriorDifference(const gpu::Image& a, const gpu::Image& b, int margin) {
  int largest = 0;
  for (int y = margin; y < a.height - margin; ++y)
    for (int x = margin; x < a.width - margin; ++x)
      for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
  return largest;
}

// The sum of absolute red differences between horizontal neighbours.
long Roughness(const gpu::Image& image) {
  long sum = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 1; x < image.width; ++x) sum += std::abs(image.at(x, y)[0] - image.at(x - 1, y)[0]);
  return sum;
}

// A region of the view in pixels, [x0, x1) by [y0, y1); the tests keep regions symmetric about the
// view's middle row, so the direction in which rows are counted does not matter.
struct Region {
  int x0, y0, x1, y1;
};

// The image-to-mask matrix that maps the region onto the mask's unit square: frame texture
// coordinate (u, v, 1) times it is ((u - u0) / du, (v - v0) / dv).
maths::Matrix33 RegionToMask(const Region& r) {
  const float u0 = r.x0 / float(kSize), du = (r.x1 - r.x0) / float(kSize);
  const float v0 = (kSize - r.y1) / float(kSize), dv = (r.y1 - r.y0) / float(kSize);
  maths::Matrix33 m(1.0f);  // glm: m[column][row]
  m[0][0] = 1.0f / du;
  m[1][1] = 1.0f / dv;
  m[0][2] = -u0 / du;
  m[1][2] = -v0 / dv;
  return m;
}

// A region as a reference rectangle: fractions of the image, y down from the top.
maths::vector4 AsRect(const Region& r) {
  return {r.x0 / float(kSize), r.y0 / float(kSize), (r.x1 - r.x0) / float(kSize),
          (r.y1 - r.y0) / float(kSize)};
}

maths::vector3 Mean(const gpu::Image& image, const Region& r) {
  maths::vector3 sum(0.0f);
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      sum += maths::vector3(image.at(x, y)[0], image.at(x, y)[1], image.at(x, y)[2]);
  return sum / float((r.x1 - r.x0) * (r.y1 - r.y0));
}

::testing::AssertionResult Near(maths::vector3 actual, maths::vector3 expected, float tolerance) {
  const maths::vector3 d = glm::abs(actual - expected);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
         << expected.y << ", " << expected.z << ")";
}

class SkinStuffEffect : public RecordedEffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    white_ = PixelTexture(glimmora::testing::Solid(4, 4, 255, 255, 255));
  }
  // Flags a part, its mask covering `region`, its four reference rectangles all on `skin`.
  void FlagPart(const tamrixcore::PostEffectPtr& effect, std::string_view code, const Region& region,
                const Region& skin, const tamrixcore::TexturePtr& mask) {
    const std::string c(code);
    effect->SetParameter("stuff" + c, value::Bool(true));
    effect->SetParameter("mask" + c, Value(mask));
    effect->SetParameter("maskMat" + c, Value(RegionToMask(region)));
    for (int i = 1; i <= 4; ++i) effect->SetParameter("refRect" + std::to_string(i) + c, Value(AsRect(skin)));
  }
  maths::vector2 Uniform(const tamrixcore::PostEffectPtr& effect, std::string_view name, size_t material) {
    auto uniform = glimmora::testing::SharedDevice().GetParameter(GpuMaterial(effect, material), name);
    if (uniform)
      if (const auto* v2 = std::get_if<maths::vector2>(&*uniform)) return *v2;
    return {-1, -1};
  }

  tamrixcore::TexturePtr white_;
};

// The materials by position: blit, fill, smoothing, median.
enum SkinMaterial : size_t { kBlit = 0, kFill, kSmooth, kMedian };

TEST_F(SkinStuffEffect, WithNoPartFlaggedTheFrameIsSmoothedTwice) {
  Show(NoisySkin());
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("skin_stuff"));
  EXPECT_EQ(effect->Queue(), 310);
  const gpu::Image frame = Frame();
  const gpu::Image expected = Bilateral(Bilateral(picture_, 0.3f), 0.05f);
  EXPECT_LE(InteriorDifference(frame, expected, 7), 2);
  EXPECT_LT(Roughness(frame), Roughness(picture_) / 2) << "not the unchanged frame";
}

}  // namespace
}  // namespace glimmora::posteffect::testing

namespace glimmora::posteffect::testing {
namespace {

// Skin with a dark brow across the middle rows; the skin to the brow's left is the reference.
constexpr Region kBrowRegion{20, 26, 44, 38};
constexpr Region kSkinBeside{3, 26, 13, 38};

gpu::Image SkinWithBrow() {
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 200, 150, 120);
  Paint(image, kBrowRegion.x0, kBrowRegion.y0, kBrowRegion.x1, kBrowRegion.y1, kBrow);
  return image;
}

// The inner part of a region, clear of the smoothing's reach across its edges.
Region Inner(const Region& r, int by) {
  return {r.x0 + by, r.y0 + by, r.x1 - by, r.y1 - by};
}

TEST_F(SkinStuffEffect, AFlaggedBrowTakesTheSkinAroundItOnlyWhereItsMaskIsSet) {
  Show(SkinWithBrow());
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("skin_stuff"));
  EXPECT_TRUE(Near(Mean(Frame(), Inner(kBrowRegion, 4)), kBrow, 3)) << "unflagged, the brow stays";

  // The mask's left half covers, its right half does not (columns do not depend on row order).
  gpu::Image half = glimmora::testing::Solid(4, 4, 0, 0, 0, 0);
  Paint(half, 0, 0, 2, 4, {255, 255, 255});
  FlagPart(effect, "LB", kBrowRegion, kSkinBeside, PixelTexture(half));
  const gpu::Image frame = Frame();
  const Region left{kBrowRegion.x0 + 2, kBrowRegion.y0 + 2, kBrowRegion.x0 + 9, kBrowRegion.y1 - 2};
  const Region right{kBrowRegion.x1 - 8, kBrowRegion.y0 + 4, kBrowRegion.x1 - 4, kBrowRegion.y1 - 4};
  EXPECT_TRUE(Near(Mean(frame, left), kSkin, 4)) << "filled with skin";
  EXPECT_TRUE(Near(Mean(frame, right), kBrow, 4)) << "outside the mask";
  EXPECT_TRUE(Near(Mean(frame, Inner(kSkinBeside, 2)), kSkin, 2)) << "the skin itself";
}

TEST_F(SkinStuffEffect, AnUnsetOrEmptyMaskFillsNothingAndAPartFlaggedOffIsNotDrawn) {
  Show(SkinWithBrow());
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("skin_stuff"));
  // Flagged with the default mask (the empty texture made at start).
  effect->SetParameter("stuffNS", value::Bool(true));
  effect->SetParameter("maskMatNS", Value(RegionToMask(kBrowRegion)));
  EXPECT_TRUE(Near(Mean(Frame(), Inner(kBrowRegion, 4)), kBrow, 3));
  FlagPart(effect, "NS", kBrowRegion, kSkinBeside, white_);
  EXPECT_TRUE(Near(Mean(Frame(), Inner(kBrowRegion, 2)), kSkin, 4));
  effect->SetParameter("maskNS", Value(std::string("mask.png")));
  EXPECT_TRUE(Near(Mean(Frame(), Inner(kBrowRegion, 4)), kBrow, 3))
      << "a text is no mask: the empty one draws";
  effect->SetParameter("maskNS", Value(white_));
  EXPECT_TRUE(Near(Mean(Frame(), Inner(kBrowRegion, 2)), kSkin, 4));
  effect->SetParameter("stuffNS", value::Bool(false));
  EXPECT_TRUE(Near(Mean(Frame(), Inner(kBrowRegion, 4)), kBrow, 3)) << "the next frame, flag cleared";
}

TEST_F(SkinStuffEffect, SevenPartsFillInOrderEachOverTheCompositeBefore) {
  // Seven dark bands, one per part, all referring to the skin at the left edge: a part drawn over a
  // background without the parts before it would bring their bands back.
  gpu::Image image = glimmora::testing::Solid(kSize, kSize, 200, 150, 120);
  std::array<Region, kSkinPartCodes.size()> bands{};
  for (size_t i = 0; i < bands.size(); ++i) {
    bands[i] = {8 + static_cast<int>(i) * 8, 22, 14 + static_cast<int>(i) * 8, 42};
    Paint(image, bands[i].x0, bands[i].y0, bands[i].x1, bands[i].y1, kBrow);
  }
  const Region reference{1, 26, 6, 38};
  Show(image);
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("skin_stuff"));
  for (size_t i = 0; i < bands.size(); ++i) FlagPart(effect, kSkinPartCodes[i], bands[i], reference, white_);
  gpu::Image frame = Frame();
  for (size_t i = 0; i < bands.size(); ++i)
    EXPECT_TRUE(Near(Mean(frame, Inner(bands[i], 1)), kSkin, 5)) << kSkinPartCodes[i] << " kept";

  // Where parts overlap the later one wins: every part over the first band, the last (FC) taking
  // its skin from a dark band instead.
  for (size_t i = 0; i < bands.size(); ++i)
    effect->SetParameter("maskMat" + std::string(kSkinPartCodes[i]), Value(RegionToMask(bands[0])));
  for (int r = 1; r <= 4; ++r)
    effect->SetParameter("refRect" + std::to_string(r) + "FC", Value(AsRect(Inner(bands[3], 1))));
  frame = Frame();
  EXPECT_TRUE(Near(Mean(frame, Inner(bands[0], 2)), kBrow, 6)) << "FC is drawn last";
  effect->SetParameter("stuffFC", value::Bool(false));
  EXPECT_TRUE(Near(Mean(Frame(), Inner(bands[0], 2)), kSkin, 5)) << "MH, the part before it";
}

TEST_F(SkinStuffEffect, AViewSizeChangeRebuildsTheTargetsAndTheSizesOfThePasses) {
  // On a camera drawing into the view, whose size the effect follows.
  tamrixcore::CameraPtr view = glimmora::testing::OrthoCamera(scene_, "view", 2);
  tamrixcore::PostEffectPtr effect = view->CreatePostEffect();
  effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(ScriptPath("skin_stuff")));
  ASSERT_TRUE(effect->CreateResource());
  FlagPart(effect, "MH", kBrowRegion, kSkinBeside, white_);
  Frame();
  EXPECT_EQ(Uniform(effect, "iResolution", kSmooth), maths::vector2(kSize, kSize));
  for (maths::vector2 size : {maths::vector2(32, 48), maths::vector2(96, 80)}) {
    ASSERT_TRUE(engine_.GetFramework().SetResolution(size));
    Frame();
    EXPECT_EQ(Uniform(effect, "iResolution", kSmooth), size);
    EXPECT_EQ(Uniform(effect, "_MainSize", kMedian), size);
  }
}

}  // namespace
}  // namespace glimmora::posteffect::testing

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::RecordedEvent;

const std::vector<std::string> kPassInputs = {"_MainTex", "_Step",    "BSIGMA",     "_BgTex",
                                              "_FgTex",   "_MaskTex", "_MaskMatR1", "TEXTURE_DIFFUSE"};

TEST_F(SkinStuffEffect, ItsTargetsClampToATransparentBorderAndFilterLinearly) {
  Show(SkinWithBrow());
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("skin_stuff"));
  const std::vector<RecordedEvent> draws = RecordFrame(effect, kPassInputs);
  ASSERT_EQ(draws.size(), 8u);
  std::set<std::uint32_t> targets;
  gpu::IDevice& device = glimmora::testing::SharedDevice();
  for (size_t i = 0; i + 1 < draws.size(); ++i) {
    targets.insert(draws[i].target.id);
    const auto sampling = device.GetSampling(device.GetAttachment(draws[i].target, gpu::Attachment::Color0));
    ASSERT_TRUE(sampling) << i;
    EXPECT_EQ(sampling->wrap_s, gpu::Wrap::ClampToBorder) << i;
    EXPECT_EQ(sampling->wrap_t, gpu::Wrap::ClampToBorder) << i;
    EXPECT_EQ(sampling->min_filter, gpu::Filter::Linear) << i;
    EXPECT_EQ(sampling->mag_filter, gpu::Filter::Linear) << i;
    EXPECT_EQ(device.GetTargetSize(draws[i].target), (gpu::TextureSize{kSize, kSize})) << i;
  }
  EXPECT_EQ(targets.size(), 4u) << "the two pairs";
}

TEST_F(SkinStuffEffect, APartFlaggedInOneFrameAndNotTheNextIsDrawnInTheFirstOnly) {
  Show(SkinWithBrow());
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("skin_stuff"));
  const auto fills = [&] {
    size_t n = 0;
    for (const RecordedEvent& draw : RecordFrame(effect, kPassInputs))
      n += draw.material.id == GpuMaterial(effect, kFill).id;
    return n;
  };
  FlagPart(effect, "RB", kBrowRegion, kSkinBeside, white_);
  EXPECT_EQ(fills(), 1u);
  effect->SetParameter("stuffRB", value::Bool(false));
  EXPECT_EQ(fills(), 0u);
  EXPECT_EQ(fills(), 0u);
}

TEST_F(SkinStuffEffect, SevenPassesThenOnePerFlaggedPartInOrderOverTheLastCompositeThenTheCopy) {
  Show(SkinWithBrow());
  tamrixcore::PostEffectPtr effect = Effect(ScriptPath("skin_stuff"));
  // Four parts flagged, out of order, each told apart by the first row of its matrix.
  for (size_t part : {6u, 0u, 5u, 2u}) {
    maths::Matrix33 m(1.0f);
    m[0][0] = static_cast<float>(part + 1);  // glm: m[column][row]; row 0 is (m[0][0], m[1][0], m[2][0])
    effect->SetParameter("stuff" + std::string(kSkinPartCodes[part]), value::Bool(true));
    effect->SetParameter("maskMat" + std::string(kSkinPartCodes[part]), Value(m));
  }
  const std::vector<RecordedEvent> d = RecordFrame(effect, kPassInputs);
  ASSERT_EQ(d.size(), 7u + 4u + 1u);
  const auto material = [&](size_t i) { return GpuMaterial(effect, i).id; };
  const size_t expected[] = {kMedian, kMedian, kMedian, kMedian, kSmooth, kSmooth,
                             kSmooth, kFill,   kFill,   kFill,   kFill,   kBlit};
  for (size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i].material.id, material(expected[i])) << i;

  // The medians: 0 degrees by 11 then 4, 90 degrees by 11 then 4, the vertical steps as computed
  // (cos 90 degrees is not quite 0 in floats).
  const auto step = [](float angle, float length) {
    const float a = angle * std::numbers::pi_v<float> / 180.0f;
    return maths::vector2(std::cos(a), std::sin(a)) * length;
  };
  const maths::vector2 steps[] = {step(0, 11), step(0, 4), step(90, 11), step(90, 4)};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(UniformAt<maths::vector2>(d[i], "_Step", {}), steps[i]) << i;
  EXPECT_NE(steps[3].x, 0.0f);
  EXPECT_EQ(steps[3].y, 4.0f);
  const gpu::RenderTargetHandle scene = Sampled(d[0], "_MainTex");
  ASSERT_TRUE(scene);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(Sampled(d[i], "_MainTex").id, d[i - 1].target.id) << i;
  // The smoothings: the foreground from the last median, the background from the scene, twice.
  const float sigmas[] = {0.3f, 0.3f, 0.05f};
  for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(UniformAt<float>(d[4 + i], "BSIGMA", -1), sigmas[i]) << i;
  EXPECT_EQ(Sampled(d[4], "TEXTURE_DIFFUSE").id, d[3].target.id);
  EXPECT_EQ(Sampled(d[5], "TEXTURE_DIFFUSE").id, scene.id);
  EXPECT_EQ(Sampled(d[6], "TEXTURE_DIFFUSE").id, d[5].target.id);
  // The parts in the order LE, LB, MH, FC, each over the composite before it, all with the same F.
  const float rows[] = {1, 3, 6, 7};
  for (size_t k = 0; k < 4; ++k) {
    const RecordedEvent& fill = d[7 + k];
    EXPECT_EQ(UniformAt<maths::vector3>(fill, "_MaskMatR1", {}), maths::vector3(rows[k], 0, 0)) << k;
    EXPECT_EQ(Sampled(fill, "_BgTex").id, d[6 + k].target.id) << k;
    EXPECT_EQ(Sampled(fill, "_FgTex").id, d[4].target.id) << k;
    EXPECT_NE(fill.target.id, d[4].target.id) << "F is not overwritten";
  }
  EXPECT_EQ(Sampled(d[11], "TEXTURE_DIFFUSE").id, d[10].target.id) << "the last composite is copied";
}

TEST_F(SkinStuffEffect, AMaterialThatCannotBeReadIsLoggedWithItsPathAndTheScenePasses) {
  Show(SkinWithBrow());
  for (const char* missing :
       {"documents/material/skin_stuff.material", "documents/material/median.material"}) {
    SCOPED_TRACE(missing);
    corelib::LogCapture log;
    tamrixcore::PostEffectPtr effect;
    {
      RootWithout without(runtime::Current().Get<corelib::IFileSystem>(), "comm:", folder_.path(), missing);
      effect = Effect(ScriptPath("skin_stuff"));
    }
    EXPECT_GE(log.Count(missing), 1u);
    FlagPart(effect, "LB", kBrowRegion, kSkinBeside, white_);
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame(), picture_, 1, "skin_stuff_missing"));
    camera_->DeletePostEffect(effect);
  }
}

}  // namespace
}  // namespace glimmora::posteffect::testing
