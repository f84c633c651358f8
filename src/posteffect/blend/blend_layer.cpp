#include "posteffect/blend/blend_layer.h"

#include "platform/gpu/device.h"
#include "posteffect/asset_paths.h"
#include "posteffect/ui_hints.h"

namespace glimmora::posteffect {

const std::vector<std::pair<std::string, double>>& BlendModes() {
  static const std::vector<std::pair<std::string, double>> modes = {
      {"Normal", 1},  {"Add", 2},    {"Lighten", 3}, {"Multiply", 4},
      {"Overlay", 5}, {"Screen", 6}, {"Lighter", 7}};
  return modes;
}

BlendLayer::BlendLayer(const EffectServices& services)
    : OnePassEffect(services, {kBlendModeMaterial, kBlendLayerQueue, "_MainTex", true}) {}

void BlendLayer::Prepare(EffectHost& host, maths::vector2) {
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

void BlendLayer::UpdateParameters(EffectHost& host) {
  if (auto texture = Field("BlendTex").asHandleOf<tamrixcore::TextureEntity>()) layer_ = texture;
  if (layer_) host.SetParameter(Material(), "_BlendTex", value::Value(layer_));
  const float opacity = Kept(Field("BlendOpacity"), opacity_, ScalarOf);
  const float strength = Kept(Field("strength"), strength_, ScalarOf);
  host.Device().SetParameter(Material(), "_BlendOpacity", opacity * strength);
  host.Device().SetParameter(Material(), "_BlendMode", Kept(Field("BlendMode"), mode_, ScalarOf));
}

}  // namespace glimmora::posteffect
