#pragma once
// The look-up texture an effect draws with, bound to its material's "LOOKUPTABLE" every frame (so a
// texture whose pixels change shows the change). A texture that did not load is refused, logged once,
// and the table bound before stays.
//
// A binding given a second material for a filtered read also hands that material the same table
// sampled bilinearly and clamped, as "LOOKUPTABLE_LINEAR", with the edge of its cube as
// "LOOKUPTABLE_CUBE" (lut_filtered.material): one filtered read there stands for four fetches. Only a
// square table read from an image file is seen so; Filtered() says whether the last Push handed it.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/effect_host.h"

namespace glimmora::posteffect {

class TableBinding {
 public:
  // Obtains the "LOOKUPTABLE" slot (and the filtered material's slots when there is one).
  void Initialize(EffectHost& host, gpu::MaterialHandle material, gpu::MaterialHandle filtered = {});
  // Makes the texture the table in use; false (the previous one stays) when it is not loaded.
  bool Bind(const tamrixcore::TexturePtr& table);
  const tamrixcore::TexturePtr& Bound() const { return bound_; }
  // Writes the table in use into the material.
  void Push();
  // Whether the last Push handed the filtered material the table.
  bool Filtered() const { return filtered_; }

 private:
  void PushView();

  EffectHost* host_ = nullptr;
  gpu::MaterialHandle material_;
  int slot_ = 0;
  tamrixcore::TexturePtr bound_;
  std::weak_ptr<tamrixcore::TextureEntity> refused_;
  gpu::MaterialHandle filteredMaterial_;
  bool filtered_ = false;
  int linearSlot_ = 0, cubeSlot_ = 0;
  gpu::TextureHandle viewed_, view_;  // the device's texture of the table and the view of it
  uint64_t viewedStorage_ = 0;
};

}  // namespace glimmora::posteffect
