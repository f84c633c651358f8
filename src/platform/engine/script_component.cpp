#include "platform/engine/script_component.h"

#include "platform/engine/component_factory.h"

namespace glimmora::engine {

const corelib::NativeTypeRecord& ScriptComponent::Type() {
  static const corelib::NativeTypeRecord& record =
      RegisterEngineType("ScriptComponent", &IComponent::Type(), ComponentFactory(CT_SCRIPT));
  return record;
}

const corelib::NativeTypeRecord& BlueprintComponent::Type() {
  static const corelib::NativeTypeRecord& record =
      RegisterEngineType("BlueprintComponent", &IComponent::Type(), ComponentFactory(CT_BLUEPRINT));
  return record;
}

void ScriptComponent::Release() {
  if (isReleased()) return;
  IComponent::Release();
  // The instances may hold this component's handle: letting go of them breaks that cycle.
  instances_ = core::Table::Make();
}

}  // namespace glimmora::engine
