#include "posteffect/registered_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/glow/material_passes_effect.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr std::array<const char*, 5> kMaterials = {"comm:documents/advanced_bloom/light_prefilter.material",
                                                   "comm:documents/advanced_bloom/down_sample.material",
                                                   "comm:documents/advanced_bloom/up_sample.material",
                                                   "comm:documents/advanced_bloom/up_sample_acc.material",
                                                   "comm:documents/advanced_bloom/accumulation.material"};
constexpr int kQueue = 100;
constexpr float kSampleScale = 0.596f;
// A pyramid needs two levels at least; past twelve the levels are far below a pixel.
constexpr int kMinLevels = 2, kMaxLevels = 12;

// "advancedbloom_upSample" (queue 100, field `Queue`): a bloom on a down- and up-sampling pyramid of
// floating-point targets (PF_RG11B10FLOAT, so values above 1 survive the chain). With N =
// `iterations` (3) and f = `factor` (2), 2N + 1 passes a frame, (w, h) = `fbosize`:
//
//   1        the prefilter of Scene into RTa[1] (1/f): BLOOM_THRESHOLD, SOFT_THRESHOLD, TEXELSIZE 1/w;
//   2..N     down-sampling RTa[i-1] into RTa[i] (1/f^i), TEXELSIZE f^(i-1)/w;
//   N+1      the smallest level up into RTb[N-1] with _SampleScale 0.596, TEXELSIZE f^N/w;
//   ..2N-1   the up chain: RTb[N+1-i] up-sampled and RTa[N+1-i] (TEXTURE_SRC_A) added into RTb[N-i];
//   2N       the last accumulation of RTb[1] and RTa[1] into RT0 (the view size), TEXELSIZE f/w;
//   2N+1     Scene plus RT0 weighted by BLOOM_INTENSITY into Output.
//
// TEXELSIZE is the nominal texel of the pass's input, from `fbosize`, never a target's real size.
// Published, in this order: `intensity` 0.2, `threshold` 1.0, `softthreshold` 1.0; not published:
// `iterations`, `factor` and `fbosize` (the view, renewed by Resizeview). The targets are built once
// from `iterations` and `factor`, and every frame steps through exactly the targets that were built:
// a count written by name later changes nothing.
class UpSampleBloom final : public MaterialPassesEffect<5> {
 public:
  using MaterialPassesEffect::MaterialPassesEffect;

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("Queue", value::Int(kQueue));
    KeepFboSize(size);
    for (const auto& [slot, name] :
         {std::pair{&intensitySlot_, "BLOOM_INTENSITY"}, std::pair{&thresholdSlot_, "BLOOM_THRESHOLD"},
          std::pair{&softSlot_, "SOFT_THRESHOLD"}, std::pair{&texelSlot_, "TEXELSIZE"},
          std::pair{&sampleScaleSlot_, "_SampleScale"}, std::pair{&sourceSlot_, "TEXTURE_SRC_A"},
          std::pair{&diffuseSlot_, "TEXTURE_DIFFUSE"}})
      *slot = host.NewParameterSlot(tamrixcore::UNIFORM, name);
    ready_ = true;
    for (std::size_t i = 0; i < kMaterials.size(); ++i) {
      ready_ = passes_[i].Make(host, kMaterials[i]) && ready_;
    }
    // The pyramid's shape: what a caller stored before the first frame, else the defaults.
    const std::optional<float> levels = ScalarOf(Field("iterations"));
    const std::optional<float> factor = ScalarOf(Field("factor"));
    if (levels) iterations_ = static_cast<int>(std::lround(*levels));
    if (factor) factor_ = *factor;
    if (iterations_ < kMinLevels || iterations_ > kMaxLevels || !(factor_ > 1.0f) ||
        !std::isfinite(factor_)) {
      corelib::LogWarning("post effect " + host.Entity().GetName() + ": a pyramid of " +
                          std::to_string(iterations_) + " levels by " + std::to_string(factor_) +
                          " cannot be built; it has 3 levels by 2");
      iterations_ = 3;
      factor_ = 2.0f;
    }
    SetField("iterations", value::Num(iterations_));
    SetField("factor", value::Num(factor_));
    MakeTargets(host, size);
    // The published fields keep what a caller stored before the first frame.
    for (const auto& [field, value] : {std::pair{"intensity", intensity_}, std::pair{"threshold", threshold_},
                                       std::pair{"softthreshold", softThreshold_}})
      if (Field(field).isNil()) SetField(field, value::Value(maths::vector1{value}));
    for (const char* field : {"intensity", "threshold", "softthreshold"}) host.RegisterScriptParameter(field);
    return kQueue;
  }

  void DrawPasses(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                  gpu::RenderTargetHandle output) override {
    EffectHost& host = Host();
    const float intensity = fields_.Scalar(host, "intensity", intensity_);
    const float threshold = fields_.Scalar(host, "threshold", threshold_);
    const float soft = fields_.Scalar(host, "softthreshold", softThreshold_);
    const gpu::UniformValue sceneColour(host.GetAttachment(scene, tamrixcore::TA_COLOR_0));
    const int n = iterations_;
    const float f = factor_;
    Pass(context, down_[0], kPrefilter, [&] {
      host.SetParameter(passes_[kPrefilter].material, diffuseSlot_, sceneColour);
      host.SetParameter(passes_[kPrefilter].material, thresholdSlot_, gpu::UniformValue(threshold));
      host.SetParameter(passes_[kPrefilter].material, softSlot_, gpu::UniformValue(soft));
      SetTexel(kPrefilter, 1.0f);
    });
    float k = 1.0f;  // f^(i-1)
    for (int i = 2; i <= n; ++i) {
      k *= f;
      Pass(context, down_[i - 1], kDownSample, [&] {
        SetTexture(kDownSample, diffuseSlot_, down_[i - 2]);
        SetTexel(kDownSample, k);
      });
    }
    host.SetParameter(passes_[kUpSample].material, sampleScaleSlot_, gpu::UniformValue(kSampleScale));
    k *= f;  // f^N
    for (int i = 1; i <= n - 1; ++i, k /= f) {
      const Material material = i == 1 ? kUpSample : kUpSampleAccumulate;
      Pass(context, up_[n - i - 1], material, [&] {
        if (i == 1) {
          SetTexture(material, diffuseSlot_, down_[n - 1]);
        } else {
          SetTexture(material, diffuseSlot_, up_[n - i]);
          SetTexture(material, sourceSlot_, down_[n - i]);
        }
        SetTexel(material, k);
      });
    }
    Pass(context, full_, kUpSampleAccumulate, [&] {
      SetTexture(kUpSampleAccumulate, diffuseSlot_, up_[0]);
      SetTexture(kUpSampleAccumulate, sourceSlot_, down_[0]);
      SetTexel(kUpSampleAccumulate, f);
    });
    Pass(context, output, kAccumulation, [&] {
      host.SetParameter(passes_[kAccumulation].material, diffuseSlot_, sceneColour);
      SetTexture(kAccumulation, sourceSlot_, full_);
      host.SetParameter(passes_[kAccumulation].material, intensitySlot_, gpu::UniformValue(intensity));
    });
    if (context.InPass()) context.EndRenderPass();
  }

 private:
  enum Material { kPrefilter, kDownSample, kUpSample, kUpSampleAccumulate, kAccumulation };
  void MakeTargets(EffectHost& host, maths::vector2 size) {
    const auto make = [&](float s) { return MakeFloatTarget(host, size, s); };
    float s = 1.0f;
    for (int i = 1; i <= iterations_; ++i) {
      s /= factor_;
      down_.push_back(make(s));
      if (i < iterations_) up_.push_back(make(s));
    }
    full_ = make(1.0f);
  }

  void SetTexel(Material material, float k) {
    Host().SetParameter(passes_[material].material, texelSlot_,
                        gpu::UniformValue(maths::vector2(k / fbosize_.x, k / fbosize_.y)));
  }

  std::vector<gpu::RenderTargetHandle> down_;  // RTa[1..N] at [0..N-1]
  std::vector<gpu::RenderTargetHandle> up_;    // RTb[1..N-1] at [0..N-2]
  gpu::RenderTargetHandle full_;               // RT0
  int iterations_ = 3;
  float factor_ = 2.0f;
  float intensity_ = 0.2f, threshold_ = 1.0f, softThreshold_ = 1.0f;
  int intensitySlot_ = 0, thresholdSlot_ = 0, softSlot_ = 0, texelSlot_ = 0, sampleScaleSlot_ = 0;
  int sourceSlot_ = 0, diffuseSlot_ = 0;
};

}  // namespace

void AddUpSampleBloom(EffectRegistrar& effects) {
  effects.Add<UpSampleBloom>("advancedbloom_upSample");
}

}  // namespace glimmora::posteffect
