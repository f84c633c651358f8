#include "templates/quillmere/effect_route.h"

namespace glimmora::templates::quillmere {

void EffectRoute::Resolve(const render::PostEffect& wrapper) {
  resolved_ = true;
  generation_ = wrapper.RouteGeneration();
  effect_ = wrapper.post;
  fields_.assign(wrapper.SetterCount(), std::nullopt);
  for (render::PostEffect::SetterId id = 0; id < fields_.size(); ++id)
    fields_[id] = wrapper.ScriptNumberField(id);
}

}  // namespace glimmora::templates::quillmere
