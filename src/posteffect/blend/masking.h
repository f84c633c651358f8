#pragma once
// "masking" (queue 100, kept in the field `order`): the picture kept where the mask texture
// `maskingTexture` (written by name, not published; default an empty 4 x 4 texture of transparent
// black) is opaque. The mask is pushed into "TEXTURE_MASKING" only when the field holds another
// texture object than the one pushed last.
#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

class Masking : public OnePassEffect {
 public:
  explicit Masking(const EffectServices& services);

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  int maskSlot_ = 0;
  tamrixcore::TexturePtr pushed_;
};

}  // namespace glimmora::posteffect
