#include "engine/components/event_bookkeeping.h"

#include <map>
#include <utility>

#include "engine/layer/class_extensions.h"
#include "engine/layer/component_steps.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/component.h"

namespace glimmora::engine::components {
namespace {

std::map<const core::NativeTypeRecord*, Forget>& Resetters() {
  static std::map<const core::NativeTypeRecord*, Forget> resetters;
  return resetters;
}

}  // namespace

void InstallEventBookkeeping(const core::NativeTypeRecord& cls, Forget forget) {
  Resetters()[&cls] = std::move(forget);
  // Destroy of that class, extended once: the class's forgetting (the one set last) comes before
  // the Destroy in force for the class.
  const core::NativeTypeRecord* type = &cls;
  ClassExtensions::Instance().Install(
      kBookkeepingExtension, cls, std::string(kDestroyOperation), [type](Operation kept) {
        return core::MakeFunction(std::string(kDestroyOperation),
                                  [type, kept](const core::Values& args) -> core::Values {
                                    auto component = core::Arg(args, 0).asHandleOf<IComponent>();
                                    if (!component) return {};
                                    if (!component->isDestroyed()) {
                                      auto it = Resetters().find(type);
                                      if (it != Resetters().end()) it->second(component->GetContentPath());
                                    }
                                    if (kept)
                                      kept->body(args);
                                    else
                                      component->EngineDestroy();
                                    return {};
                                  });
      });
}

bool ResetCached(IComponent& component) {
  for (const core::NativeTypeRecord* t = component.RTTI(); t; t = t->base()) {
    auto it = Resetters().find(t);
    if (it != Resetters().end()) {
      it->second(component.GetContentPath());
      return true;
    }
  }
  return false;
}

}  // namespace glimmora::engine::components
