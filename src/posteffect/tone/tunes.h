#pragma once
// "tunes" (queue 100) and "tunes_alpha": three-tone colouring. The picture's luminance runs from
// `colorDark` through `colorMiddle` to `colorLight` (colours in 0..255, default red, green, blue),
// mixed with the picture by `blendFactor` percent (default 100). The unpublished alias fields
// `TUNES_COLOR_DARK`, `TUNES_COLOR_MIDDLE`, `TUNES_COLOR_LIGHT` and `TUNES_ORIGIN_PERCENTAGE` start
// alike and drive the same uniforms ("COLOR_DARK", "COLOR_MIDDLE", "COLOR_LIGHT", "BLEND_FACTOR").
// Each of the eight fields is written when it holds another value than at its last write, the four
// published ones first, so an alias changed in the same frame as its field wins.
#include "posteffect/tone/alpha_variant.h"
#include "posteffect/tone/last_value.h"

namespace glimmora::posteffect {

class Tunes : public OnePassEffect {
 public:
  explicit Tunes(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  struct Tone {
    const char* field;
    const char* alias;
    const char* uniform;
    maths::vector3 colour;
    int slot = 0;
    LastValue written{}, aliasWritten{};
  };
  Tone tones_[3] = {{"colorDark", "TUNES_COLOR_DARK", "COLOR_DARK", {255.0f, 0.0f, 0.0f}},
                    {"colorMiddle", "TUNES_COLOR_MIDDLE", "COLOR_MIDDLE", {0.0f, 255.0f, 0.0f}},
                    {"colorLight", "TUNES_COLOR_LIGHT", "COLOR_LIGHT", {0.0f, 0.0f, 255.0f}}};
  int factorSlot_ = 0;
  float factor_ = 100.0f;
  LastValue factorWritten_, aliasFactorWritten_;
};

using TunesAlpha = AlphaVariant<Tunes>;

}  // namespace glimmora::posteffect
