#pragma once
// EffectRoute: where number writes through one post-effect wrapper land, found once and found again
// when it may have changed. The route holds while the wrapper's routes are those it was resolved
// against (PostEffect::RouteGeneration: every RegisterParameter moves it on), the wrapper still has the
// same effect, and the post-effect service still holds that effect (isHeldByService: not released, its
// service alive). While it holds, the number field of a setter whose route is the effect's script takes
// the numbers straight (PostEffectEntity::SetNumbersAsHeld), which is what the wrapper would do; when
// it does not (a deleted, released or replaced effect, an unbound setter, a material's slot), the
// caller writes through the wrapper, which reports what it always reports.
//
// A route is quiet while no write through it can run a script host: the wrapper writes no effect but
// its own, and no host hears that one (PostEffectEntity::isHeardByScriptHost). A quiet route's writes
// then call nothing back: nothing the writes do can release, switch or change an effect meanwhile.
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
  // The number field the setter writes on the route's effect; kNoField when the setter's route is not
  // that effect's script. Valid after Effect answered the effect.
  using NumberFieldId = tamrixcore::PostEffectEntity::NumberFieldId;
  static constexpr NumberFieldId kNoField = ~NumberFieldId{0};
  NumberFieldId Field(render::PostEffect::SetterId id) const {
    return id < fields_.size() ? fields_[id] : kNoField;
  }
  // Moves on each time the route is resolved again (from 1): what was taken from Field stays valid
  // while it answers the same.
  std::uint64_t Resolutions() const { return resolutions_; }
  // Whether the route is quiet, for the effect Effect answered.
  bool Quiet(const tamrixcore::PostEffectEntity& effect) const {
    return !writesAnother_ && !effect.isHeardByScriptHost();
  }

 private:
  void Resolve(const render::PostEffect& wrapper);

  bool resolved_ = false;
  std::uint64_t resolutions_ = 0;
  std::uint64_t generation_ = 0;
  bool writesAnother_ = false;  // PostEffect::WritesAnotherEffect, when resolved
  // The effect the fields were found on: held weakly, so that its identity cannot pass to another.
  std::weak_ptr<tamrixcore::PostEffectEntity> effect_;
  std::vector<NumberFieldId> fields_;  // by setter id
};

}  // namespace glimmora::templates::quillmere
