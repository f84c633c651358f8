#pragma once
// "turbulentdisplace" (queue 310 in `Queue`) and "turbulentdisplace_alpha": the picture displaced by
// turbulent noise. Plain-number fields `amount` (strength in texels of a 720-texel width, default 1),
// `complexity` (octaves, default 1), `size` (the noise scale in hundredths, default 4), `evolution`
// (the noise's phase, default 0) and the vector `offset` (a shift of the noise, default (0, 0)).
// A number field also takes a one-component vector. All five uniforms are written every frame.
#include "posteffect/tone/alpha_variant.h"

namespace glimmora::posteffect {

class TurbulentDisplace : public OnePassEffect {
 public:
  explicit TurbulentDisplace(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost&) override {}
  void BeforePass(EffectHost& host) override;

 private:
  void WriteUniforms();

  float amount_ = 1.0f, complexity_ = 1.0f, size_ = 4.0f, evolution_ = 0.0f;
  maths::vector2 offset_{0.0f, 0.0f};
  int amountSlot_ = 0, complexitySlot_ = 0, sizeSlot_ = 0, offsetSlot_ = 0, evolutionSlot_ = 0;
};

using TurbulentDisplaceAlpha = AlphaVariant<TurbulentDisplace>;

}  // namespace glimmora::posteffect
