#pragma once
// "wavefilter" (queue 100 in `queue`): a wave that shifts the picture sideways inside the white of
// `MaskTex` (default a blank image). The height is cut into `RegionCount` bands (default 4), each
// waving with its own phase; `Phase` (default 0.02) is the amplitude in texture coordinates,
// `OffsetMount` (default 0) a shift of every band and `FrameIndex` (default 1) the wave's step, which
// the effect never advances: whoever animates the wave writes it.
#include "posteffect/texture_field.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

class WaveFilter : public OnePassEffect {
 public:
  explicit WaveFilter(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  TextureField mask_;
  float phase_ = 0.02f, offsetMount_ = 0.0f, frameIndex_ = 1.0f, regionCount_ = 4.0f;
};

}  // namespace glimmora::posteffect
