#pragma once
// The fixed-mode texture blends, each one material that combines the picture (TEXTURE_DIFFUSE) with
// the texture `blendtex` (published; default the image "comm:documents/texture/posteffect/lutpv.png")
// in TEXTURE_BLEND: "blend_add", "blend_normal", "blend_overlay" (queue 100), "blend_screen",
// "blend_softlight" (101) and "brighten_overlay" (500), the queue kept in the field `queue`.
//
// UpdateParameters, inside every pass before the draw, pushes `blendtex` when it holds a texture and
// otherwise leaves the texture pushed last in place (held by the effect, so it stays alive when the
// caller lets it go) ("blend_screen" logs "****self.blendtex is nil***"
// on each such frame). "brighten_overlay" also pushes it once while it is made.
#include <string_view>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/asset_paths.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

struct TextureBlendKind {
  std::string_view material;
  int queue = 100;
  bool pushesWhenMade = false;
  bool logsMissingTexture = false;
};

class TextureBlend : public OnePassEffect {
 public:
  TextureBlend(const EffectServices& services, const TextureBlendKind& kind);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  TextureBlendKind kind_;
  int blendSlot_ = 0;
  tamrixcore::TexturePtr pushed_;  // kept alive while it stays bound
};

// The kinds, each registered as a TextureBlend.
inline constexpr TextureBlendKind kBlendAdd{kBlendAddMaterial, 100};
inline constexpr TextureBlendKind kBlendNormal{kBlendNormalMaterial, 100};
inline constexpr TextureBlendKind kBlendOverlay{kBlendOverlayMaterial, 100};
inline constexpr TextureBlendKind kBlendScreen{kBlendScreenMaterial, 101, false, true};
inline constexpr TextureBlendKind kBlendSoftLight{kBlendSoftLightMaterial, 101};
inline constexpr TextureBlendKind kBrightenOverlay{kBrightenOverlayMaterial, 500, true};

}  // namespace glimmora::posteffect
