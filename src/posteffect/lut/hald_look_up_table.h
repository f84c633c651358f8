#pragma once
// "hald_lut": grades the picture through a Hald look-up image (docs/formats.md, "Look-up tables")
// named by the published text field `lutPath` (default "comm:documents/texture/posteffect/lutpv.png"),
// loaded again only when the path changes. Queue 310.
#include <string>

#include "posteffect/effect.h"
#include "posteffect/lut/table_binding.h"

namespace glimmora::posteffect {

class HaldLookUpTable : public SceneEffect {
 public:
  using SceneEffect::SceneEffect;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  gpu::MaterialHandle material_;
  gpu::RenderObject quad_;
  int diffuseSlot_ = 0;
  TableBinding table_;
  std::string loadedPath_;
};

}  // namespace glimmora::posteffect
