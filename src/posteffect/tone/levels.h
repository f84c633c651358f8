#pragma once
// The tone effects: levels, brightening, fixed brightness and gamma mappings, and the tone curve.
//
// "adjustlevel" (queue 100): `input` (shadow, highlight in 0..255, default (0, 255)), `gamma` (a plain
// number, 1.0), `output` ((0, 255)); "_Input" = (shadow, gamma, highlight) guarded, "_Output" =
// `output`, into "_MainTex" by slot.
// "brighten_scale" (100): `BrightenScale` percent, "BRIGHTEN_SCALE" = a fraction.
// "brightnessmap" (100) and "gamma_correction" (312, "_MainTex" by name): nothing to set.
// "tonemappingACES" (1000): `A` to `E` into "_A" to "_E", into "_MainTex" by slot.
// Every uniform is written at the end of Initialize and in every Process.
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

class AdjustLevel : public OnePassEffect {
 public:
  explicit AdjustLevel(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  int inputSlot_ = 0, outputSlot_ = 0;
  maths::vector2 input_{0.0f, 255.0f}, output_{0.0f, 255.0f};
  float gamma_ = 1.0f;
};

class BrightenScale : public OnePassEffect {
 public:
  explicit BrightenScale(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  int scaleSlot_ = 0;
  float scale_ = 0.0f;
};

// brightnessmap and gamma_correction: a fixed mapping of the material, no fields.
class FixedMapping : public OnePassEffect {
 public:
  using OnePassEffect::OnePassEffect;

 protected:
  void Prepare(EffectHost&, maths::vector2) override {}
  void UpdateParameters(EffectHost&) override {}
};

class BrightnessMap : public FixedMapping {
 public:
  explicit BrightnessMap(const EffectServices& services) : FixedMapping(services, BrightnessMap::Layout()) {}
  static OnePassLayout Layout();
};

class GammaCorrection : public FixedMapping {
 public:
  explicit GammaCorrection(const EffectServices& services)
      : FixedMapping(services, GammaCorrection::Layout()) {}
  static OnePassLayout Layout();
};

class ToneMappingAces : public OnePassEffect {
 public:
  explicit ToneMappingAces(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  ScalarUniform coefficients_[5] = {{"A", "_A", 278.5085f},
                                    {"B", "_B", 10.77772f},
                                    {"C", "_C", 293.6045f},
                                    {"D", "_D", 88.7122f},
                                    {"E", "_E", 80.6889f}};
};

}  // namespace glimmora::posteffect
