#include "posteffect/registered_effects.h"

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/asset_paths.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {
namespace {

// "masking" (queue 100, kept in the field `order`): the picture kept where the mask texture
// `maskingTexture` (written by name, not published; default an empty 4 x 4 texture of transparent
// black) is opaque. The mask is pushed into "TEXTURE_MASKING" only when the field holds another
// texture object than the one pushed last.
class Masking : public OnePassEffect {
 public:
  explicit Masking(const EffectServices& services)
      : OnePassEffect(services, {kMaskingMaterial, kMaskingQueue, "TEXTURE_DIFFUSE", false,
                                 tamrixcore::CF_COLOR, "order"}) {}

 protected:
  void Prepare(EffectHost& host, maths::vector2) override {
    maskSlot_ = Slot(host, "TEXTURE_MASKING");
    tamrixcore::TexturePtr empty = host.CreateEmptyTexture({4, 4});
    SetField("maskingTexture", empty ? value::Value(empty) : value::Value());
    pushed_.reset();
  }

  void UpdateParameters(EffectHost& host) override {
    auto mask = Field("maskingTexture").asHandleOf<tamrixcore::TextureEntity>();
    if (!mask || mask == pushed_) return;
    host.SetParameter(Material(), maskSlot_, value::Value(mask));
    pushed_ = mask;
  }

 private:
  int maskSlot_ = 0;
  tamrixcore::TexturePtr pushed_;
};

}  // namespace

void AddMasking(EffectRegistrar& effects) {
  effects.Add<Masking>("masking");
}

}  // namespace glimmora::posteffect
