/*
 * Draws a glow over the scene: it copies the picture, filters it by a threshold into a smaller
 * target, shrinks that down a chain of levels, merges the chain back up and composes the result
 * with the copy. Initialize has to run first, since it makes the materials, quads and targets and
 * sets ready_, without which Process draws nothing. Each Process reads the fields again, recounts
 * the levels from the view and picks one of two material sets. Its passes depend on their order,
 * as each reads what earlier ones wrote: pool_, then down_, then up_, then output.
 */
#include "posteffect/glow/adaptive_bloom.h"

#include <algorithm>
#include <string>

#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

// The outer index is quality_ - 1, the inner one the pass. Process picks from a row by kPrefilter,
// kDownSample and kUpSample, so the order of the three paths has to agree with those constants.
constexpr std::array<std::array<const char*, 3>, 2> kSets = {{
    {"comm:documents/material/unity_bloom/prefilter13.material",
     "comm:documents/material/unity_bloom/Downsample13.material",
     "comm:documents/material/unity_bloom/UpsampleTent.material"},
    {"comm:documents/material/unity_bloom/prefilter4.material",
     "comm:documents/material/unity_bloom/Downsample4.material",
     "comm:documents/material/unity_bloom/UpsampleBox.material"},
}};
constexpr const char* kUber = "comm:documents/material/unity_bloom/Uber.material";
constexpr const char* kCopy = "comm:documents/material/unity_bloom/Copy.material";
constexpr const char* kDirt = "comm:documents/texture/material/black.png";
constexpr int kQueue = 100;

}  // namespace

// Takes the logarithm of the view's larger reduced side to the base `factor`, so the count matches
// how fast the targets shrink. `last` comes back unchanged when no usable count can be made, which
// keeps the previous frame's levels.
BloomLevels CountBloomLevels(maths::vector2 view, float factor, float diffusion, float anamorphicRatio,
                             BloomLevels last) {
  // Written as a negated test so that NaN sides also return `last`, along with views of 16 or less
  // on either side.
  if (!(view.x > 16.0f && view.y > 16.0f)) return last;
  const float ratio = std::clamp(anamorphicRatio, -1.0f, 1.0f);
  // Only one of rw and rh can be above 0. A negative ratio lowers the width's divisor from 2
  // towards 1, a positive one the height's: a width of 1920 gives 960 at ratio 0 and 1920 at ratio
  // -1.
  const float rw = ratio < 0.0f ? -ratio : 0.0f;
  const float rh = ratio > 0.0f ? ratio : 0.0f;
  const float tw = std::floor(view.x / (2.0f - rw));
  const float th = std::floor(view.y / (2.0f - rh));
  // For 1920 x 1080, ratio 0, factor 2 and diffusion 7, this is log2(960) + 7 - 10, about 6.91: 6
  // levels and a sample scale of about 1.41. Diffusion above 10 adds nothing more.
  const float logs = LogToBase(std::max(tw, th), factor) + std::min(diffusion, 10.0f) - 10.0f;
  const float whole = std::floor(logs);
  // A NaN or infinite field value ends here, because converting NaN to int below would be
  // undefined.
  if (!std::isfinite(whole)) return last;
  // The scale uses the unclamped floor, so it stays between 0.5 and 1.5 and varies with the view
  // even while the count is held at 2 or 8. Having at least 2 levels makes the up chain run, which
  // is what fills up_[0].
  return {static_cast<int>(std::clamp(whole, 2.0f, 8.0f)), 0.5f + logs - whole};
}

// The factor is both the shrink from one level to the next and the base of the level count. With
// 4, a 1920 wide view has levels about 480 and 120 wide; with 2, 960 and 480.
AdaptiveBloom::AdaptiveBloom(const EffectServices& services, Form form)
    : SceneEffect(services), form_(form), factor_(form == Form::kHighQuality ? 2.0f : 4.0f) {}

std::optional<int> AdaptiveBloom::Initialize(EffectHost& host, maths::vector2 size) {
  // The field's spelling depends on the form, while the value is the same for both.
  SetField(form_ == Form::kHighQuality ? "queue" : "Queue", value::Int(kQueue));
  fbosize_ = size;
  SetField("fbosize", value::Value(fbosize_));
  SetDefault("intensity", value::Value(maths::vector1{intensity_}));
  SetDefault("threshold", value::Value(maths::vector1{threshold_}));
  SetDefault("softKnee", value::Value(maths::vector1{softKnee_}));
  SetField("fastMode", value::Value::boolean(true));
  // fastMode is read here, just after it is set, and nowhere else: the fast set unless a caller
  // names another by `qualityOffset`.
  quality_ = BoolOf(Field("fastMode")).value_or(true) ? 2 : 1;
  SetField("qualityOffset", value::Num(quality_));
  SetDefault("clamp", value::Value(maths::vector1{clamp_}));
  SetDefault("diffusion", value::Value(maths::vector1{diffusion_}));
  SetDefault("anamorphicRatio", value::Value(maths::vector1{anamorphicRatio_}));
  SetDefault("color", value::Value(color_));
  SetDefault("dirtIntensity", value::Value(maths::vector1{dirtIntensity_}));
  SetField("sampleScale", value::Value(maths::vector1{levels_.sampleScale}));
  SetField("k_MaxPyramidSize", value::Num(kMaxPyramidSize));
  SetField("iterations", value::Num(levels_.iterations));
  SetField("factor", value::Num(factor_));
  dirt_ = host.LoadTexture(kDirt, TextureLoad::Linear());
  for (const auto& [slot, name] :
       {std::pair{&paramsSlot_, "_Params"}, std::pair{&thresholdSlot_, "_Threshold"},
        std::pair{&mainTexelSlot_, "_MainTex_TexelSize"},
        std::pair{&viewportScaleSlot_, "_RenderViewportScaleFactor"},
        std::pair{&sampleScaleSlot_, "_SampleScale"}, std::pair{&colorSlot_, "_Bloom_Color"},
        std::pair{&settingsSlot_, "_Bloom_Settings"}, std::pair{&dirtOffsetSlot_, "_Bloom_DirtTileOffset"},
        std::pair{&bloomTexelSlot_, "_BloomTex_TexelSize"}, std::pair{&mainTexSlot_, "_MainTex"},
        std::pair{&bloomTexSlot_, "_BloomTex"}, std::pair{&dirtTexSlot_, "_Bloom_DirtTex"},
        std::pair{&modeSlot_, "_BloomMode"}})
    *slot = host.NewParameterSlot(tamrixcore::UNIFORM, name);
  ready_ = true;
  // Both sets are loaded up front, so a change of qualityOffset only switches the index. The two
  // materials of a row share one quad; quads 3 and 4 belong to the final pass and the copy.
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t set = 0; set < 2; ++set) {
      sets_[set][row] = host.CreateMaterial(kSets[set][row]);
      ready_ = ready_ && sets_[set][row];
    }
    quads_[row] = host.CreateRenderObject();
  }
  uber_ = host.CreateMaterial(kUber);
  quads_[3] = host.CreateRenderObject();
  copy_ = host.CreateMaterial(kCopy);
  quads_[4] = host.CreateRenderObject();
  // One failed material turns the whole effect off. The dirt texture is not part of this test, as
  // the code using it copes with null.
  ready_ = ready_ && uber_ && copy_;
  MakeTargets(host, size);
  for (const char* field :
       {"intensity", "threshold", "softKnee", "fastMode", "clamp", "diffusion", "anamorphicRatio", "color"})
    host.RegisterScriptParameter(field);
  return kQueue;
}

// The scale is divided before each level is made, so down_[0] is already one factor smaller than
// pool_. up_[i] gets the same scale as down_[i], which lets the up chain merge level by level
// without reading the target it writes.
void AdaptiveBloom::MakeTargets(EffectHost& host, maths::vector2 size) {
  const auto make = [&](float s) { return MakeFloatTarget(host, size, s); };
  pool_ = make(1.0f);
  float s = 1.0f;
  for (std::size_t i = 0; i < down_.size(); ++i) {
    s /= factor_;
    down_[i] = make(s);
    if (i < up_.size()) up_[i] = make(s);
  }
}

// Only the field changes here; Process takes the size from it and recounts the levels on its next
// run.
void AdaptiveBloom::Resizeview(maths::vector2 size) {
  SetField("fbosize", value::Value(size));
}

template <class SetValues>
void AdaptiveBloom::Pass(gpu::RenderContext& context, gpu::RenderTargetHandle target,
                         gpu::MaterialHandle material, const gpu::RenderObject& quad, SetValues set) {
  // When the pass can't begin, `set` isn't called and nothing is drawn, so the target is left as
  // it was and the later passes still run.
  if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
  set();
  // The values have to be set before this draw: the down and up loops reuse one material with
  // different inputs on each turn.
  context.Draw(quad, material);
  context.EndRenderPass();
}

void AdaptiveBloom::SetTexture(gpu::MaterialHandle material, int slot, gpu::RenderTargetHandle colourOf) {
  Host().SetParameter(material, slot,
                      gpu::UniformValue(Host().GetAttachment(colourOf, tamrixcore::TA_COLOR_0)));
}

// Packs 1/width, 1/height, width, height. The lower bound of 1 keeps the divisions finite for a
// target that reports a size of 0.
maths::vector4 AdaptiveBloom::TexelOf(gpu::RenderTargetHandle target) {
  const gpu::TextureSize size = Host().Device().GetTargetSize(target);
  const float sw = static_cast<float>(std::max(size.width, 1));
  const float sh = static_cast<float>(std::max(size.height, 1));
  return {1.0f / sw, 1.0f / sh, sw, sh};
}

maths::vector4 AdaptiveBloom::DirtTileOffset(maths::vector2 view) const {
  maths::vector4 offset(1.0f, 1.0f, 0.0f, 0.0f);
  if (!dirt_) return offset;
  const maths::vector2 dirt = dirt_->GetSize();
  if (!(dirt.x > 0.0f && dirt.y > 0.0f)) return offset;
  const float dirtRatio = dirt.x / dirt.y, viewRatio = view.x / view.y;
  if (dirtRatio > viewRatio) {
    offset.x = viewRatio / dirtRatio;
    offset.z = (1.0f - offset.x) * 0.5f;
  } else if (viewRatio > dirtRatio) {
    offset.y = dirtRatio / viewRatio;
    offset.w = (1.0f - offset.y) * 0.5f;
  }
  return offset;
}

void AdaptiveBloom::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                            gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  if (!ready_) return;
  EffectHost& host = Host();
  fbosize_ = fields_.Vector2(host, "fbosize", fbosize_);
  // The size is a divisor below and in DirtTileOffset, so an unusable one becomes 1 x 1.
  // CountBloomLevels then returns the levels it was given.
  if (!(fbosize_.x > 0.0f && fbosize_.y > 0.0f)) fbosize_ = maths::vector2(1.0f, 1.0f);
  const float diffusion = fields_.Scalar(host, "diffusion", diffusion_);
  const float ratio = fields_.Scalar(host, "anamorphicRatio", anamorphicRatio_);
  const BloomLevels before = levels_;
  levels_ = CountBloomLevels(fbosize_, factor_, diffusion, ratio, levels_);
  // The two fields mirror levels_ for readers outside and are written only on a change.
  if (levels_.iterations != before.iterations) SetField("iterations", value::Num(levels_.iterations));
  if (levels_.sampleScale != before.sampleScale)
    SetField("sampleScale", value::Value(maths::vector1{levels_.sampleScale}));
  float quality = static_cast<float>(quality_);
  // Any number maps to 1 or 2, which keeps the index quality_ - 1 inside sets_: 1.4 gives 1, while
  // 1.5 gives 2.
  quality_ = fields_.Scalar(host, "qualityOffset", quality) < 1.5f ? 1 : 2;

  const float lthresh = GammaToLinearSpace(fields_.Scalar(host, "threshold", threshold_));
  // The small addend keeps 0.25 / knee finite when the threshold or softKnee is 0.
  const float knee = lthresh * fields_.Scalar(host, "softKnee", softKnee_) + 0.00001f;
  const float lclamp = GammaToLinearSpace(fields_.Scalar(host, "clamp", clamp_));
  const int n = levels_.iterations;
  const std::array<gpu::MaterialHandle, 3>& set = sets_[quality_ - 1];
  const gpu::UniformValue one(1.0f);
  const gpu::UniformValue spread(levels_.sampleScale);

  // Both the prefilter and the final pass read this copy; nothing after it reads `scene`.
  Pass(context, pool_, copy_, quads_[4], [&] {
    host.SetParameter(copy_, mainTexSlot_,
                      gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
  });
  Pass(context, down_[0], set[kPrefilter], quads_[kPrefilter], [&] {
    const gpu::MaterialHandle m = set[kPrefilter];
    SetTexture(m, mainTexSlot_, pool_);
    host.SetParameter(
        m, mainTexelSlot_,
        gpu::UniformValue(maths::vector4(1.0f / fbosize_.x, 1.0f / fbosize_.y, fbosize_.x, fbosize_.y)));
    host.SetParameter(m, paramsSlot_, gpu::UniformValue(maths::vector4(lclamp, 0, 0, 0)));
    // With a linear threshold of 1 and softKnee 0.5, the vector is about (1, 0.5, 1, 0.5).
    host.SetParameter(m, thresholdSlot_,
                      gpu::UniformValue(maths::vector4(lthresh, lthresh - knee, 2.0f * knee, 0.25f / knee)));
    host.SetParameter(m, viewportScaleSlot_, one);
  });
  // Levels count from 1 and arrays from 0, so level i is down_[i - 1] and reads down_[i - 2].
  // Level 1 is the prefilter's result.
  for (int i = 2; i <= n; ++i) {
    Pass(context, down_[i - 1], set[kDownSample], quads_[kDownSample], [&] {
      const gpu::MaterialHandle m = set[kDownSample];
      SetTexture(m, mainTexSlot_, down_[i - 2]);
      host.SetParameter(m, mainTexelSlot_, gpu::UniformValue(TexelOf(down_[i - 2])));
      host.SetParameter(m, viewportScaleSlot_, one);
    });
  }
  // The up chain: level i (the smallest first from the down chain) merged into level i - 1.
  for (int i = n; i >= 2; --i) {
    // Only the first turn reads the smallest down level; later ones continue from the previous
    // merge. With n = 3, down_[2] and down_[1] make up_[1], then up_[1] and down_[0] make up_[0].
    const gpu::RenderTargetHandle from = i == n ? down_[n - 1] : up_[i - 1];
    Pass(context, up_[i - 2], set[kUpSample], quads_[kUpSample], [&] {
      const gpu::MaterialHandle m = set[kUpSample];
      SetTexture(m, mainTexSlot_, from);
      SetTexture(m, bloomTexSlot_, down_[i - 2]);
      host.SetParameter(m, mainTexelSlot_, gpu::UniformValue(TexelOf(from)));
      host.SetParameter(m, sampleScaleSlot_, spread);
      host.SetParameter(m, viewportScaleSlot_, one);
    });
  }
  Pass(context, output, uber_, quads_[3], [&] {
    SetTexture(uber_, mainTexSlot_, pool_);
    SetTexture(uber_, bloomTexSlot_, up_[0]);
    if (dirt_) host.SetParameter(uber_, dirtTexSlot_, value::Value(dirt_));
    host.SetParameter(uber_, bloomTexelSlot_, gpu::UniformValue(TexelOf(up_[0])));
    host.SetParameter(uber_, modeSlot_, gpu::UniformValue(static_cast<float>(quality_)));
    host.SetParameter(uber_, colorSlot_, gpu::UniformValue(fields_.Vector3(host, "color", color_)));
    // The exponential makes 0 mean no glow: an intensity of 0 gives 0, 10 gives 1 and 20 gives 3.
    const float intensity = Exp2(fields_.Scalar(host, "intensity", intensity_) / 10.0f) - 1.0f;
    host.SetParameter(
        uber_, settingsSlot_,
        gpu::UniformValue(maths::vector3(levels_.sampleScale, intensity,
                                         fields_.Scalar(host, "dirtIntensity", dirtIntensity_))));
    host.SetParameter(uber_, dirtOffsetSlot_, gpu::UniformValue(DirtTileOffset(fbosize_)));
    host.SetParameter(uber_, viewportScaleSlot_, one);
  });
  // Pass ends each pass it begins, so this acts only on one left open elsewhere.
  if (context.InPass()) context.EndRenderPass();
}

}  // namespace glimmora::posteffect
