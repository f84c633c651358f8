#include "platform/tamrixcore/script_component.h"

#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::tamrixcore {

void ScriptComponent::InsertInstance(core::Value instance, std::string_view key) {
  if (core::TablePtr object = instance.asTable())
    if (std::shared_ptr<Node> host = GetHostNode()) object->rawset("Node", core::Value(host));
  AddInstance(key, std::move(instance));
}

const core::NativeTypeRecord& ScriptComponent::Type() {
  static const core::NativeTypePtr record =
      MakeEngineType("ScriptComponent", &IComponent::Type(), ComponentFactory(CT_SCRIPT));
  return *record;
}

const core::NativeTypeRecord& BlueprintComponent::Type() {
  static const core::NativeTypePtr record =
      MakeEngineType("BlueprintComponent", &IComponent::Type(), ComponentFactory(CT_BLUEPRINT));
  return *record;
}

void ScriptComponent::Release() {
  if (isReleased()) return;
  IComponent::Release();
  // The instances may hold this component's handle: letting go of them breaks that cycle.
  instances_ = core::Table::Make();
}

}  // namespace glimmora::tamrixcore
