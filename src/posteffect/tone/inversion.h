#pragma once
// Inversion and binarisation, each with its alpha variant (POST_EFFECT_ALPHA 1.0 in the base, 0.0
// in the variant).
//
// "invert" (queue 100): mixes the picture with its inverse by `blendFactor` percent (default 100);
// "BLEND_FACTOR" is written only when the field holds another value than at its last write (the
// first write at the end of Initialize).
// "threshold" (100): black below `Threshold` (0..255, default 128), white from it on, by luminance;
// "_Threshold" written by name every Process, into "_MainTex" by name.
#include "posteffect/tone/alpha_variant.h"
#include "posteffect/tone/last_value.h"

namespace glimmora::posteffect {

class Invert : public OnePassEffect {
 public:
  explicit Invert(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  int factorSlot_ = 0;
  float factor_ = 100.0f;
  LastValue written_;
};

class Threshold : public OnePassEffect {
 public:
  explicit Threshold(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  float level_ = 128.0f;
};

using InvertAlpha = AlphaVariant<Invert>;
using ThresholdAlpha = AlphaVariant<Threshold>;

}  // namespace glimmora::posteffect
