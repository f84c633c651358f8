#pragma once
// EffectRoute: where number writes through one post-effect wrapper land, found once and found again
// when it may have changed. The route holds while the wrapper's routes are those it was resolved
// against (PostEffect::RouteGeneration: every RegisterParameter moves it on), the wrapper still has the
// same effect, and the post-effect service still holds that effect (isHeldByService: not released, its
// service alive). While it holds, the number field of a setter whose route is the effect's script takes
// the numbers straight (PostEffectEntity::SetNumbersAsHeld), which is what the wrapper would do; when
// it does not (a deleted, released or replaced effect, an unbound setter, a material's slot), the
// caller writes through the wrapper, which reports what it always reports.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/tamrixcore/post_effect_entity.h"
#include "render/nodes/post_effect.h"

namespace glimmora::templates::quillmere {

class EffectRoute {
 public:
  // The wrapper's effect while the route holds (resolved again first when it went stale); null when
  // every write must go through the wrapper.
  tamrixcore::PostEffectEntity* Effect(const render::PostEffect& wrapper) {
    tamrixcore::PostEffectEntity* effect = wrapper.post.get();
    if (!effect || !effect->isHeldByService()) return nullptr;
    if (!resolved_ || generation_ != wrapper.RouteGeneration() || effect_.owner_before(wrapper.post) ||
        wrapper.post.owner_before(effect_))
      Resolve(wrapper);
    return effect;
  }
  // The number field the setter writes on the route's effect; absent when the setter's route is not
  // that effect's script. Valid after Effect answered the effect.
  std::optional<tamrixcore::PostEffectEntity::NumberFieldId> Field(render::PostEffect::SetterId id) const {
    return id < fields_.size() ? fields_[id] : std::nullopt;
  }

 private:
  void Resolve(const render::PostEffect& wrapper);

  bool resolved_ = false;
  std::uint64_t generation_ = 0;
  // The effect the fields were found on: held weakly, so that its identity cannot pass to another.
  std::weak_ptr<tamrixcore::PostEffectEntity> effect_;
  std::vector<std::optional<tamrixcore::PostEffectEntity::NumberFieldId>> fields_;  // by setter id
};

}  // namespace glimmora::templates::quillmere
