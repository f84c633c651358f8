/*
 * Stores instances in a table by script path, gives table instances a reference to their host
 * node, and keeps the source list of blueprint components. Release drops the instance table once
 * the base class has released.
 */
#include "platform/tamrixcore/script_component.h"

#include <algorithm>

#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::tamrixcore {

void ScriptComponent::InsertInstance(value::Value instance, std::string_view key) {
  // An instance that is not a table is still stored, just without `Node`. The table is taken here
  // because the instance is moved away below.
  if (value::TablePtr object = instance.asTable())
    if (std::shared_ptr<Node> host = GetHostNode()) object->rawset("Node", value::Value(host));
  AddInstance(key, std::move(instance));
}

bool BlueprintComponent::RemoveSource(std::string_view path) {
  auto found = std::find(sources_.begin(), sources_.end(), path);
  if (found == sources_.end()) return false;
  sources_.erase(found);
  return true;
}

std::vector<std::string> BlueprintComponent::GetUserEvents(const Engine& engine) {
  return engine.UserEvents();
}

const value::NativeTypeRecord& ScriptComponent::Type() {
  // Built on the first call, which also makes the parent's record first, whatever the static
  // initialisation order.
  static const value::NativeTypePtr record =
      MakeEngineType("ScriptComponent", &IComponent::Type(), ComponentFactory(CT_SCRIPT));
  return *record;
}

const value::NativeTypeRecord& BlueprintComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("BlueprintComponent", &IComponent::Type(), ComponentFactory(CT_BLUEPRINT));
  return *record;
}

void ScriptComponent::Release() {
  if (isReleased()) return;
  IComponent::Release();
  // The instances may hold this component's handle: letting go of them breaks that cycle.
  instances_ = value::Table::Make();
}

}  // namespace glimmora::tamrixcore
