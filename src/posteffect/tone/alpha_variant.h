#pragma once
// The alpha variant of a tone effect: its base in every respect but POST_EFFECT_ALPHA, which the
// variant sets to 0.0 on the base's material after the base has prepared it (the base writes 1.0),
// so the result carries the picture's alpha. Same queue number as the base.
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

// The slot of POST_EFFECT_ALPHA (1.0 in the bases, 0.0 in their variants).
inline int PostEffectAlphaSlot(EffectHost& host) {
  return host.NewParameterSlot(tamrixcore::UNIFORM, "POST_EFFECT_ALPHA");
}

template <class Base>
class AlphaVariant : public Base {
 public:
  using Base::Base;

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override {
    Base::Prepare(host, size);
    this->Write(PostEffectAlphaSlot(host), 0.0f);
  }
};

}  // namespace glimmora::posteffect
