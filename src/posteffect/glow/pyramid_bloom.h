#pragma once
// The three-level bloom pyramid of "advancedbloom" (queue 100, field `Queue`) and of the avatar
// scene's fixed-size "halvine_blur" (object `halvineblur`, queue 100). Eleven passes a frame, (w, h) =
// `fbosize`:
//
//   1      thresholding blur of Scene into Rt1 (1/4): BLOOM_THRESHOLD = `bloomthreshold`, TEXELSIZE 1/w;
//   2..9   per level k = 4, 8, 16: across into the level's `_a` target, down back into the level
//          (BLUR_RADIUS = `blurradius`, TEXELSIZE k/w), and for 4 and 8 the level-down blur into the
//          next level (TEXELSIZE k/w);
//   10     the combine of the three levels into Rt (TEXTURE_DIFFUSE and TEXTURE_BLUR1 both Rt1);
//   11     the composite over Scene into Output: TEXTURE_BLOOM = Rt, BLOOM_PARAM = `bloomparam`,
//          GAMMA = `gamma`, MAXLUMINANCE = `maxluminance` (and TEXTURE_CURVE = the curve image in
//          halvine_blur).
//
// TEXELSIZE is k / `fbosize`, never a target's real size. Every value is set again each frame.
// advancedbloom: materials "comm:documents/halvine_bloom/...", fields `blurradius` (0.83, 1.481),
// `bloomparam` 3, `bloomthreshold` 0.83 published in that order, `gamma` 0.667, `maxluminance`
// (0.998, 1.002), `fbosize` the view (renewed by Resizeview) not; targets ST_SWAP_UNIQUE, mirrored
// repeat and linear, Rt at the view in the short form, the levels in the scaled form.
// halvine_blur: the push form (drawables of their own material made from "test:material/..." paths;
// each pass made current, cleared, one drawable drawn), nothing published, `fbosize` (544, 960)
// whatever the view, `bloomparam` (2, 1, 0.2, 0.3), the curve "docs:halvine3d/dollmaterial/Curvetex.png"
// (nearest, clamped); its seven targets pinned at the working size; Resizeview does nothing.
#include <array>

#include "posteffect/effect.h"
#include "posteffect/kept_fields.h"

namespace glimmora::posteffect {

class PyramidBloom : public SceneEffect {
 public:
  enum class Form { kAdvanced, kFixedSize };

  PyramidBloom(const EffectServices& services, Form form) : SceneEffect(services), form_(form) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  enum Material { kBlurT, kAcross, kDown, kLevelDown, kCombine, kFinal };
  // Rt, Rt1, Rt1_a, Rt2, Rt2_a, Rt3, Rt3_a
  enum Target { kRt, kRt1, kRt1a, kRt2, kRt2a, kRt3, kRt3a };
  void MakeTargets(EffectHost& host, maths::vector2 size);
  bool Begin(gpu::RenderContext& context, gpu::RenderTargetHandle target);
  void Draw(gpu::RenderContext& context, Material material);
  void SetTexel(Material material, float k);
  void SetTexture(Material material, int slot, gpu::RenderTargetHandle colourOf);

  Form form_;
  std::array<gpu::MaterialHandle, 6> materials_{};
  std::array<gpu::RenderObject, 6> drawables_{};
  std::array<gpu::RenderTargetHandle, 7> targets_{};
  tamrixcore::TexturePtr curve_;
  bool ready_ = false;
  maths::vector2 fbosize_{1.0f, 1.0f}, blurRadius_{0.83f, 1.481f}, maxLuminance_{0.998f, 1.002f};
  float threshold_ = 0.83f, gamma_ = 0.667f, param_ = 3.0f;
  maths::vector4 params_{2.0f, 1.0f, 0.2f, 0.3f};
  int texelSlot_ = 0, thresholdSlot_ = 0, radiusSlot_ = 0, blur1Slot_ = 0, blur2Slot_ = 0, blur3Slot_ = 0;
  int bloomSlot_ = 0, paramSlot_ = 0, gammaSlot_ = 0, maxLuminanceSlot_ = 0, curveSlot_ = 0, diffuseSlot_ = 0;
  KeptFields fields_;
};

}  // namespace glimmora::posteffect
