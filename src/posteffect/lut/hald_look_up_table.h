#pragma once
// "hald_lut": grades the picture through a Hald look-up image (docs/formats.md, "Look-up tables")
// named by the published text field `lutPath` (default "comm:documents/texture/posteffect/lutpv.png"),
// loaded again only when the path changes. Queue 310.
#include <string>

#include "posteffect/lut/table_effect.h"

namespace glimmora::posteffect {

class HaldLookUpTable : public TableEffect {
 public:
  using TableEffect::TableEffect;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;

 private:
  void UpdateTable() override;

  std::string loadedPath_;
};

}  // namespace glimmora::posteffect
