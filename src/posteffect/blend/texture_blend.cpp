#include "posteffect/registered_effects.h"

#include <string_view>
#include <utility>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/asset_paths.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {
namespace {

struct TextureBlendKind {
  std::string_view material;
  int queue = 100;
  bool pushesWhenMade = false;
  bool logsMissingTexture = false;
};

// The fixed-mode texture blends, each one material that combines the picture (TEXTURE_DIFFUSE) with
// the texture `blendtex` (published; default the image "comm:documents/texture/posteffect/lutpv.png")
// in TEXTURE_BLEND: "blend_add", "blend_normal", "blend_overlay" (queue 100), "blend_screen",
// "blend_softlight" (101) and "brighten_overlay" (500), the queue kept in the field `queue`.
//
// UpdateParameters, inside every pass before the draw, pushes `blendtex` when it holds a texture and
// otherwise leaves the texture pushed last in place (held by the effect, so it stays alive when the
// caller lets it go) ("blend_screen" logs "****self.blendtex is nil***"
// on each such frame). "brighten_overlay" also pushes it once while it is made.
class TextureBlend : public OnePassEffect {
 public:
  TextureBlend(const EffectServices& services, const TextureBlendKind& kind)
      : OnePassEffect(services,
                      {kind.material, kind.queue, "TEXTURE_DIFFUSE", false, tamrixcore::CF_COLOR, "queue"}),
        kind_(kind) {}

 protected:
  void Prepare(EffectHost& host, maths::vector2) override {
    tamrixcore::TexturePtr texture = host.LoadTexture(kTextureBlendTexture);
    SetField("blendtex", texture ? value::Value(texture) : value::Value());
    blendSlot_ = Slot(host, "TEXTURE_BLEND");
    if (kind_.pushesWhenMade) UpdateParameters(host);
    host.RegisterScriptParameter("blendtex");
  }

  void UpdateParameters(EffectHost& host) override {
    if (auto texture = Field("blendtex").asHandleOf<tamrixcore::TextureEntity>()) {
      host.SetParameter(Material(), blendSlot_, value::Value(texture));
      pushed_ = texture;
      return;
    }
    if (kind_.logsMissingTexture) corelib::LogInfo("****self.blendtex is nil***");
  }

 private:
  TextureBlendKind kind_;
  int blendSlot_ = 0;
  tamrixcore::TexturePtr pushed_;  // kept alive while it stays bound
};

// The kinds, registered under their names in this order.
constexpr std::pair<std::string_view, TextureBlendKind> kKinds[] = {
    {"blend_add", {kBlendAddMaterial, 100}},
    {"blend_normal", {kBlendNormalMaterial, 100}},
    {"blend_overlay", {kBlendOverlayMaterial, 100}},
    {"blend_screen", {kBlendScreenMaterial, 101, false, true}},
    {"blend_softlight", {kBlendSoftLightMaterial, 101}},
    {"brighten_overlay", {kBrightenOverlayMaterial, 500, true}},
};

}  // namespace

void AddTextureBlends(EffectRegistrar& effects) {
  for (const auto& [name, kind] : kKinds) effects.Add<TextureBlend>(name, kind);
}

}  // namespace glimmora::posteffect
