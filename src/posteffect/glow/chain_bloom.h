#pragma once
// The four-step bloom chain shared by "TEbloom" (queue 500), "bloom" (501) and "custom_bloom" (500),
// all with the field `Queue`. A frame: the bright pass of Scene (or, in custom_bloom, the texture of
// the field `bloomtex`) into Rt1 at a quarter of the view; a separable blur across into Rt2 and down
// into Rt1, twice; across into Rt3 and down into Rt4 at an eighth; the combine of Scene and Rt4 into
// Output with the weights COMBINE_WEIRHT. The blur steps are `step` texels of the quarter grid,
// (step.x / qw, 0) and (0, step.y / qh) with `targetsize` = view / 4 (renewed by Resizeview alone),
// also on the eighth targets. Targets: ST_SWAP_A, B at a quarter (scale 0.25) and C, D at an eighth
// (0.125), in the RenderTargetMetadata form.
//
// TEbloom: bright pass luminance_oricolor (`_MainTex`, BLOOM_MODE = `bloomMode`, BLOOM_COLOR = the
// first three components of `bloomcolor`, LUMINANCE_THRESHOLD = `luminance`), blur gaussbloom with
// SIGMA = `radius`, weights (1, `intensity`); publishes bloomMode (Combo), bloomcolor (ColorSelector),
// luminance (DragFloatMinMax 0..1), intensity, radius; `step` (1, 1) unpublished.
// bloom: bright pass luminance (TEXTURE_DIFFUSE, LUMINACE_THRESHOLD = `luminace`, 1.0), blur
// gaussianblur, weights `combineweight` (1, 2); publishes step (2, 2), luminace, combineweight.
// custom_bloom: no bright pass, pass 2 reads `bloomtex` (an empty texture at first: transparent black),
// blur gaussianblur, weights `combineweight`; one quad for its seven passes; publishes bloomtex, step,
// combineweight. A `bloomtex` that holds no texture is said once and the empty texture is bound.
#include <array>

#include "posteffect/effect.h"
#include "posteffect/kept_fields.h"

namespace glimmora::posteffect {

enum class BloomMember { kTEbloom, kBloom, kCustom };

class ChainBloom : public SceneEffect {
 public:
  ChainBloom(const EffectServices& services, BloomMember member) : SceneEffect(services), member_(member) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override { quarter_ = size / 4.0f; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  enum Material { kBright, kAcross, kDown, kCombine };
  void UpdateParameters();
  void Draw(gpu::RenderContext& context, Material material, gpu::RenderTargetHandle target);
  void Bind(Material material, int slot, gpu::RenderTargetHandle colourOf);
  // The across material (its input bound) into `between`, then the down material from there into `into`.
  void BlurPair(gpu::RenderContext& context, gpu::RenderTargetHandle between, gpu::RenderTargetHandle into);
  void BindGlowSource();

  BloomMember member_;
  std::array<gpu::MaterialHandle, 4> materials_{};
  std::array<gpu::RenderObject, 4> quads_{};
  std::array<gpu::RenderTargetHandle, 4> targets_{};
  bool ready_ = false;
  maths::vector2 quarter_{1.0f, 1.0f};
  int diffuseSlot_ = 0, glossinessSlot_ = 0, mainTexSlot_ = 0, modeSlot_ = 0, colourSlot_ = 0,
      thresholdSlot_ = 0;
  int weightSlot_ = 0, stepSlot_ = 0, sigmaSlot_ = 0;
  float mode_ = 1.0f, threshold_ = 0.6f, intensity_ = 1.0f, radius_ = 2.0f;
  maths::vector4 colour_{1.0f, 0.0f, 0.0f, 0.0f};
  maths::vector2 step_{1.0f, 1.0f}, weights_{1.0f, 2.0f};
  tamrixcore::TexturePtr empty_;
  KeptFields fields_;
  bool toldBloomtex_ = false;
};

}  // namespace glimmora::posteffect
