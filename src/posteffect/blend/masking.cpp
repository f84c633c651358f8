#include "posteffect/blend/masking.h"

#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {

Masking::Masking(const EffectServices& services)
    : OnePassEffect(services, {kMaskingMaterial, kMaskingQueue, "TEXTURE_DIFFUSE", false,
                               tamrixcore::CF_COLOR, "order"}) {}

void Masking::Prepare(EffectHost& host, maths::vector2) {
  maskSlot_ = Slot(host, "TEXTURE_MASKING");
  tamrixcore::TexturePtr empty = host.CreateEmptyTexture({4, 4});
  SetField("maskingTexture", empty ? value::Value(empty) : value::Value());
  pushed_.reset();
}

void Masking::UpdateParameters(EffectHost& host) {
  auto mask = Field("maskingTexture").asHandleOf<tamrixcore::TextureEntity>();
  if (!mask || mask == pushed_) return;
  host.SetParameter(Material(), maskSlot_, value::Value(mask));
  pushed_ = mask;
}

}  // namespace glimmora::posteffect
