#pragma once
// The "_alpha" variant of an effect that sets POST_EFFECT_ALPHA itself in Initialize (1.0 on the
// materials it names): its base in every respect, then, once the base's Initialize has answered a
// queue, 0.0 on those materials through the base's own SetAlpha(host, alpha), so the result carries
// the picture's alpha. Same queue number as the base.
#include <optional>

#include "posteffect/effect.h"

namespace glimmora::posteffect {

template <class Base>
class AlphaAfterInitialize final : public Base {
 public:
  using Base::Base;

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    const std::optional<int> queue = Base::Initialize(host, size);
    if (queue) this->SetAlpha(host, 0.0f);
    return queue;
  }
};

}  // namespace glimmora::posteffect
