#pragma once
// "advancedbloom_v2" (queue 100, field `Queue`, levels 1/4 apart) and its high-quality variant
// "advancedbloom_v2_HQ" (queue 100, field `queue`, levels 1/2 apart): a bloom whose pyramid depth
// follows the view. Each frame, while the view is above 16 px both ways, the level count N and the
// up-sampling spread come from the view size, `diffusion` (capped at 10) and `anamorphicRatio`
// (clamped to -1..1), with logarithms to the base of the level factor f:
//
//   tw = floor(w / (2 - rw)), th = floor(h / (2 - rh)) (rw = -ratio below 0, rh = ratio above 0),
//   logs = log_f(max(tw, th)) + min(diffusion, 10) - 10, N = clamp(floor(logs), 2, 8),
//   sampleScale = 0.5 + logs - floor(logs).
//
// 2N + 1 passes: the copy of Scene into _TargetPool0 (NaN dropped), the soft-knee prefilter into
// _BloomMipDown[1], the down-sampling to _BloomMipDown[N], the up chain merging each level back into
// _BloomMipUp[1], and the "Uber" composite over the copy into Output. Texel sizes are the real ones
// of each input (1/sw, 1/sh, sw, sh); every pass but the copy sets _RenderViewportScaleFactor 1.
// Two material sets: set 1 fine (13 taps, tent), set 2 fast (4 taps, box); `qualityOffset` (2, from
// `fastMode` as Initialize sets it) picks the set each frame and goes to the composite as _BloomMode.
// The level factor belongs to the instance, so a base effect and an HQ one run side by side each
// with its own.
#include <array>
#include <cmath>

#include "posteffect/effect.h"
#include "posteffect/kept_fields.h"

namespace glimmora::posteffect {

// The colour curve the threshold and the clamp are taken into linear space with.
inline float GammaToLinearSpace(float c) {
  return c * (c * (c * 0.305306011f + 0.682171111f) + 0.012522878f);
}
inline float Exp2(float x) {
  return std::exp(x * 0.69314718055994530941723212145818f);
}
// The logarithm to the base of the level factor.
inline float LogToBase(float x, float base) {
  return std::log(x) / std::log(base);
}

// What one frame of the adaptive bloom counts with.
struct BloomLevels {
  int iterations = 8;
  float sampleScale = 0.0f;
};
// The level count of a view (w, h), or `last` at a side of 16 px or less.
BloomLevels CountBloomLevels(maths::vector2 view, float factor, float diffusion, float anamorphicRatio,
                             BloomLevels last);

class AdaptiveBloom : public SceneEffect {
 public:
  enum class Form { kBase, kHighQuality };
  AdaptiveBloom(const EffectServices& services, Form form);

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  static constexpr int kMaxPyramidSize = 8;
  // Materials: the three of each set at [set - 1][row], then the composite and the copy.
  enum Row { kPrefilter, kDownSample, kUpSample };
  void MakeTargets(EffectHost& host, maths::vector2 size);
  template <class SetValues>
  void Pass(gpu::RenderContext& context, gpu::RenderTargetHandle target, gpu::MaterialHandle material,
            const gpu::RenderObject& quad, SetValues set);
  void SetTexture(gpu::MaterialHandle material, int slot, gpu::RenderTargetHandle colourOf);
  // (1/sw, 1/sh, sw, sh) of a target's real size.
  maths::vector4 TexelOf(gpu::RenderTargetHandle target);
  maths::vector4 DirtTileOffset(maths::vector2 view) const;

  Form form_;
  float factor_;
  std::array<std::array<gpu::MaterialHandle, 3>, 2> sets_{};
  gpu::MaterialHandle uber_, copy_;
  std::array<gpu::RenderObject, 5> quads_{};
  gpu::RenderTargetHandle pool_;
  std::array<gpu::RenderTargetHandle, kMaxPyramidSize> down_{};    // _BloomMipDown[1..8]
  std::array<gpu::RenderTargetHandle, kMaxPyramidSize - 1> up_{};  // _BloomMipUp[1..7]
  tamrixcore::TexturePtr dirt_;
  bool ready_ = false;
  BloomLevels levels_;
  int quality_ = 2;
  maths::vector2 fbosize_{1.0f, 1.0f};
  float intensity_ = 1.0f, threshold_ = 0.692f, softKnee_ = 0.5f, clamp_ = 65472.0f, diffusion_ = 7.0f;
  float anamorphicRatio_ = 0.0f, dirtIntensity_ = 0.0f;
  maths::vector3 color_{1.0f, 1.0f, 1.0f};
  int paramsSlot_ = 0, thresholdSlot_ = 0, mainTexelSlot_ = 0, viewportScaleSlot_ = 0, sampleScaleSlot_ = 0;
  int colorSlot_ = 0, settingsSlot_ = 0, dirtOffsetSlot_ = 0, bloomTexelSlot_ = 0, mainTexSlot_ = 0;
  int bloomTexSlot_ = 0, dirtTexSlot_ = 0, modeSlot_ = 0;
  KeptFields fields_;
};

}  // namespace glimmora::posteffect
