/*
 * Records where each number setter of a wrapper lands, together with the generation and effect
 * that later show whether the record still holds.
 */
#include "templates/quillmere/effect_route.h"

namespace glimmora::templates::quillmere {

void EffectRoute::Resolve(const render::PostEffect& wrapper) {
  resolved_ = true;
  ++resolutions_;
  generation_ = wrapper.RouteGeneration();
  effect_ = wrapper.post;
  writesAnother_ = wrapper.WritesAnotherEffect();
  // Setters without a script number field keep kNoField, which sends their writes through the
  // wrapper.
  fields_.assign(wrapper.SetterCount(), kNoField);
  for (render::PostEffect::SetterId id = 0; id < fields_.size(); ++id)
    if (const std::optional<NumberFieldId> field = wrapper.ScriptNumberField(id)) fields_[id] = *field;
}

}  // namespace glimmora::templates::quillmere
