#pragma once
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
#include <array>
#include <vector>

#include "posteffect/effect.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class UpSampleBloom final : public SceneEffect {
 public:
  explicit UpSampleBloom(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  enum Material { kPrefilter, kDownSample, kUpSample, kUpSampleAccumulate, kAccumulation };
  void MakeTargets(EffectHost& host, maths::vector2 size);
  // One pass: begun on `target`, the values set, the material's quad drawn.
  template <class SetValues>
  void Pass(gpu::RenderContext& context, gpu::RenderTargetHandle target, Material material, SetValues set);
  void SetTexel(Material material, float k);
  void SetTexture(Material material, int slot, gpu::RenderTargetHandle colourOf);

  std::array<QuadPass, 5> passes_{};           // one a material
  std::vector<gpu::RenderTargetHandle> down_;  // RTa[1..N] at [0..N-1]
  std::vector<gpu::RenderTargetHandle> up_;    // RTb[1..N-1] at [0..N-2]
  gpu::RenderTargetHandle full_;               // RT0
  bool ready_ = false;
  int iterations_ = 3;
  float factor_ = 2.0f;
  maths::vector2 fbosize_{1.0f, 1.0f};
  float intensity_ = 0.2f, threshold_ = 1.0f, softThreshold_ = 1.0f;
  int intensitySlot_ = 0, thresholdSlot_ = 0, softSlot_ = 0, texelSlot_ = 0, sampleScaleSlot_ = 0;
  int sourceSlot_ = 0, diffuseSlot_ = 0;
  KeptFields fields_;
};

}  // namespace glimmora::posteffect
