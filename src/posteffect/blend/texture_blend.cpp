#include "posteffect/blend/texture_blend.h"

#include "platform/corelib/log.h"
#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {

TextureBlend::TextureBlend(const EffectServices& services, const TextureBlendKind& kind)
    : OnePassEffect(services,
                    {kind.material, kind.queue, "TEXTURE_DIFFUSE", false, tamrixcore::CF_COLOR, "queue"}),
      kind_(kind) {}

void TextureBlend::Prepare(EffectHost& host, maths::vector2) {
  tamrixcore::TexturePtr texture = host.LoadTexture(kTextureBlendTexture);
  SetField("blendtex", texture ? value::Value(texture) : value::Value());
  blendSlot_ = Slot(host, "TEXTURE_BLEND");
  if (kind_.pushesWhenMade) UpdateParameters(host);
  host.RegisterScriptParameter("blendtex");
}

void TextureBlend::UpdateParameters(EffectHost& host) {
  if (auto texture = Field("blendtex").asHandleOf<tamrixcore::TextureEntity>()) {
    host.SetParameter(Material(), blendSlot_, value::Value(texture));
    pushed_ = texture;
    return;
  }
  if (kind_.logsMissingTexture) corelib::LogInfo("****self.blendtex is nil***");
}

}  // namespace glimmora::posteffect
