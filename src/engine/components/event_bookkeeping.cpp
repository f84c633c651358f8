#include "engine/components/event_bookkeeping.h"

#include <map>
#include <utility>

#include "platform/engine/component_operations.h"

namespace glimmora::engine::components {
namespace {

std::map<const corelib::NativeTypeRecord*, Forget>& Resetters() {
  static std::map<const corelib::NativeTypeRecord*, Forget> resetters;
  return resetters;
}

}  // namespace

void InstallEventBookkeeping(const corelib::NativeTypeRecord& cls, Forget forget) {
  // The engine's own Destroy of IComponent, taken once, now.
  ComponentOperation destroy = ComponentOperations::InEffect(IComponent::Type(), ComponentStep::Destroy);
  ComponentOperations::Install(cls, ComponentStep::Destroy, [forget, destroy](IComponent& component) {
    forget(component.GetContentPath());
    destroy(component);
  });
  Resetters()[&cls] = std::move(forget);
}

bool ResetCached(IComponent& component) {
  for (const corelib::NativeTypeRecord* t = component.RTTI(); t; t = t->base()) {
    auto it = Resetters().find(t);
    if (it != Resetters().end()) {
      it->second(component.GetContentPath());
      return true;
    }
  }
  return false;
}

}  // namespace glimmora::engine::components
