#pragma once
// The colour effects: hue, saturation and lightness offsets, colour replacement and matting.
//
// "hsladj" (queue 100): `hueAdj` degrees, `satAdj` and `lumAdj` percent (one-component vectors, 0);
// "HSLADJ_HUE" = the signed fraction of a turn, "HSLADJ_SAT" and "HSLADJ_LUM" fractions; at the end of
// Initialize and every Process.
// "color_change" (310): replaces the colours near `sourceColor` by `targetColor` (docs/formats.md);
// nine published fields with editor hints; "TARGETSIZE" follows the render size only in Initialize
// and Resizeview; `region` (only "Global") reaches no uniform.
// "imagematting" (310): "RGB_MAT" = `RGBMat`, written before the pass, which clears colour, depth
// and stencil.
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

class HslAdjust : public OnePassEffect {
 public:
  explicit HslAdjust(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  int hueSlot_ = 0, satSlot_ = 0, lumSlot_ = 0;
  float hue_ = 0.0f, sat_ = 0.0f, lum_ = 0.0f;
};

class ColorChange : public OnePassEffect {
 public:
  explicit ColorChange(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  ScalarUniform scalars_[5] = {{"softenThreshold", "THRESHOLD", 0.3f},
                               {"replaceMode", "REPLACE_MODE", 1.0f},
                               {"huv", "HUV", 0.1f},
                               {"saturation", "SATURATION", 0.5f},
                               {"lightness", "LIGHTNESS", 0.5f}};
  int sourceSlot_ = 0, targetSlot_ = 0, maskSlot_ = 0;
  maths::vector4 source_{0.96f, 0.99f, 0.97f, 1.0f}, target_{1.0f, 0.0f, 0.0f, 1.0f};
  bool showMask_ = false;
};

class ImageMatting : public OnePassEffect {
 public:
  explicit ImageMatting(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost&) override {}
  void BeforePass(EffectHost& host) override;

 private:
  int matSlot_ = 0;
  maths::vector3 weights_{1.0f, 1.0f, 0.0f};
};

}  // namespace glimmora::posteffect
