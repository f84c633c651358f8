#pragma once
// The look-up texture an effect draws with, bound to its material's "LOOKUPTABLE" every frame (so a
// texture whose pixels change shows the change). A texture that did not load is refused, logged once,
// and the table bound before stays.
#include <memory>
#include <string_view>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/effect_host.h"

namespace glimmora::posteffect {

class TableBinding {
 public:
  // Obtains the "LOOKUPTABLE" slot.
  void Initialize(EffectHost& host, gpu::MaterialHandle material);
  // Makes the texture the table in use; false (the previous one stays) when it is not loaded.
  bool Bind(const tamrixcore::TexturePtr& table);
  const tamrixcore::TexturePtr& Bound() const { return bound_; }
  // Writes the table in use into the material.
  void Push();

 private:
  EffectHost* host_ = nullptr;
  gpu::MaterialHandle material_;
  int slot_ = 0;
  tamrixcore::TexturePtr bound_;
  std::weak_ptr<tamrixcore::TextureEntity> refused_;
};

}  // namespace glimmora::posteffect
