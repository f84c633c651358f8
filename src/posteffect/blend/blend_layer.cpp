#include "posteffect/registered_effects.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/device.h"
#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/asset_paths.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/tone/alpha_variant.h"
#include "posteffect/ui_hints.h"

namespace glimmora::posteffect {
namespace {

// The seven modes in the order of their numbers.
const std::vector<std::pair<std::string, double>>& BlendModes() {
  static const std::vector<std::pair<std::string, double>> modes = {
      {"Normal", 1},  {"Add", 2},    {"Lighten", 3}, {"Multiply", 4},
      {"Overlay", 5}, {"Screen", 6}, {"Lighter", 7}};
  return modes;
}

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
class BlendLayer : public OnePassEffect {
 public:
  explicit BlendLayer(const EffectServices& services)
      : OnePassEffect(services, {kBlendModeMaterial, kBlendLayerQueue, "_MainTex", true}) {}

 protected:
  void Prepare(EffectHost& host, maths::vector2) override {
    SetField("strength", value::Num(strength_));
    layer_ = host.LoadTexture(kBlankTexture);
    SetField("BlendTex", layer_ ? value::Value(layer_) : value::Value());
    SetField("BlendOpacity", value::Value(maths::vector1{opacity_}));
    SetField("BlendMode", value::Value(maths::vector1{mode_}));
    Write(PostEffectAlphaSlot(host), 1.0f);
    host.RegisterScriptParameter("BlendTex");
    host.RegisterScriptParameter("BlendOpacity");
    host.RegisterScriptParameter("BlendMode", ComboHint(BlendModes()));
  }

  void UpdateParameters(EffectHost& host) override {
    if (auto texture = Field("BlendTex").asHandleOf<tamrixcore::TextureEntity>()) layer_ = texture;
    if (layer_) host.SetParameter(Material(), "_BlendTex", value::Value(layer_));
    const float opacity = Kept(Field("BlendOpacity"), opacity_, ScalarOf);
    const float strength = Kept(Field("strength"), strength_, ScalarOf);
    host.Device().SetParameter(Material(), "_BlendOpacity", opacity * strength);
    host.Device().SetParameter(Material(), "_BlendMode", Kept(Field("BlendMode"), mode_, ScalarOf));
  }

 private:
  tamrixcore::TexturePtr layer_;  // the last texture of the field
  float opacity_ = 1.0f, mode_ = 1.0f, strength_ = 1.0f;
};

}  // namespace

void AddBlendLayer(EffectRegistrar& effects) {
  effects.AddWithAlpha<BlendLayer>("blendlayer");
}

}  // namespace glimmora::posteffect
