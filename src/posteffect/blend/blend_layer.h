#pragma once
// "blendlayer" (queue 100): the texture `BlendTex` (published; default the image
// "comm:documents/texture/material/blank.jpg") over the picture by one of seven modes, `BlendMode`
// (published, a one-component vector, default 1, offered as a "Combo" of Normal 1, Add 2, Lighten 3,
// Multiply 4, Overlay 5, Screen 6, Lighter 7), at the opacity `BlendOpacity` (published, a
// one-component vector, 1.0) times `strength` (a plain number, 1.0, not published: the filter
// strength a package's filter writes). Every frame "_MainTex", "_BlendTex", "_BlendOpacity" and
// "_BlendMode" are written by name; the mode reaches the material as it is, whatever its number
// (the material treats a number it does not know as Normal). POST_EFFECT_ALPHA 1.0.
//
// "blendlayer_alpha": the same with POST_EFFECT_ALPHA 0.0.
#include <utility>
#include <vector>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/tone/alpha_variant.h"

namespace glimmora::posteffect {

// The seven modes in the order of their numbers.
const std::vector<std::pair<std::string, double>>& BlendModes();

class BlendLayer : public OnePassEffect {
 public:
  explicit BlendLayer(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  tamrixcore::TexturePtr layer_;  // the last texture of the field
  float opacity_ = 1.0f, mode_ = 1.0f, strength_ = 1.0f;
};

using BlendLayerAlpha = AlphaVariant<BlendLayer>;

}  // namespace glimmora::posteffect
