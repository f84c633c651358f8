#include "platform/tamrixcore/script_component.h"

#include "platform/tamrixcore/component_factory.h"

namespace glimmora::tamrixcore {

const core::NativeTypeRecord& ScriptComponent::Type() {
  static const core::NativeTypeRecord& record =
      RegisterEngineType("ScriptComponent", &IComponent::Type(), ComponentFactory(CT_SCRIPT));
  return record;
}

const core::NativeTypeRecord& BlueprintComponent::Type() {
  static const core::NativeTypeRecord& record =
      RegisterEngineType("BlueprintComponent", &IComponent::Type(), ComponentFactory(CT_BLUEPRINT));
  return record;
}

void ScriptComponent::Release() {
  if (isReleased()) return;
  IComponent::Release();
  // The instances may hold this component's handle: letting go of them breaks that cycle.
  instances_ = core::Table::Make();
}

}  // namespace glimmora::tamrixcore
