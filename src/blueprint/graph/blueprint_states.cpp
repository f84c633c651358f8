// BluePrint: the active states of referenced objects, saved at Run and put back by Reset: those of
// reference and component nodes (the first saved state of an object stays), then those of the objects
// that reference variables hold (these replace the nodes' states).
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/node.h"
#include "platform/vision/texture_result_component.h"
#include "platform/vision/vision_component.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

// The referenced object of a reference or component node, when it is still valid.
value::NativePtr Referenced(const BlueNode& node) {
  const char* field = node.IsNodeType(blueprint_defined::REF_NODE) ? "refNode" : "comp";
  value::NativePtr native = node.get(field).asHandle();
  return native && !native->isReleased() ? native : nullptr;
}

// The Active flag of a scene node or component (what reference variables save and put back).
std::optional<bool> ActiveOf(const value::NativePtr& object) {
  if (auto component = std::dynamic_pointer_cast<tamrixcore::IComponent>(object)) return component->Active();
  if (auto node = std::dynamic_pointer_cast<tamrixcore::Node>(object)) return node->Active();
  return std::nullopt;
}

void SetActive(const value::NativePtr& object, bool state) {
  if (auto component = std::dynamic_pointer_cast<tamrixcore::IComponent>(object))
    component->SetActive(state);
  else if (auto node = std::dynamic_pointer_cast<tamrixcore::Node>(object))
    node->SetActive(state);
}

// What a reference or component node saves: a vision component's Enable, else the Active flag.
std::optional<bool> StateOf(const value::NativePtr& object) {
  if (auto vision = std::dynamic_pointer_cast<vision::IVisionComponent>(object)) return vision->Enable;
  if (auto network = std::dynamic_pointer_cast<vision::TextureResultComponent>(object))
    return network->Enable;
  return ActiveOf(object);
}

void PutBack(const value::NativePtr& object, bool state) {
  if (auto vision = std::dynamic_pointer_cast<vision::IVisionComponent>(object))
    vision->Enable = state;
  else if (auto network = std::dynamic_pointer_cast<vision::TextureResultComponent>(object))
    network->Enable = state;
  else
    SetActive(object, state);
}

bool IsReferenceNode(const BlueNode& node) {
  return node.IsNodeType(blueprint_defined::REF_NODE) || node.IsNodeType(blueprint_defined::COMPONENT_NODE);
}

// An element type whose values are stored as references: scene nodes, components, blueprint classes.
bool IsReferenceType(BlueRtti& registry, const value::Value& type) {
  if (type.isAbsent()) return false;
  if (!core::types::CallIfAnswers(type, "GetClassId").isAbsent()) return true;
  const value::Value info = registry.GetTypeInfo(type);
  return info == value::Value(core::types::ScriptTypes().ReferenceType);
}

value::NativePtr LiveObject(const value::Value& value) {
  value::NativePtr native = value.asHandle();
  return native && !native->isReleased() ? native : nullptr;
}

// The live objects that a reference variable's default holds: the chosen one, or those of the items.
std::vector<value::NativePtr> ObjectsOfVariable(BlueRtti& registry, const value::Value& variable) {
  const value::Value rtti = AnswerOf(variable, "GetRtti");
  const bool array = AnswerIsArray(rtti).value_or(false);
  std::vector<value::NativePtr> objects;
  if (!IsReferenceType(registry, array ? ElementTypeOf(rtti) : rtti)) return objects;
  const value::Value defaults = AnswerOf(variable, "GetDefault");
  if (!array) {
    if (value::NativePtr object = LiveObject(defaults)) objects.push_back(object);
    return objects;
  }
  if (value::TablePtr items = defaults.asTable())
    for (std::int64_t i = 1; i <= items->length(); ++i) {
      const value::Value item = items->rawget(i);
      if (value::NativePtr object = LiveObject(item.isTable() ? item.asTable()->get("value") : item))
        objects.push_back(object);
    }
  return objects;
}

}  // namespace

void BluePrint::_SaveRefNodeStatus() {
  for (std::int64_t type : {blueprint_defined::REF_NODE, blueprint_defined::COMPONENT_NODE})
    for (const auto& [uid, value] : *bluePrintNodeList) {
      auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable());
      if (!node || !node->IsNodeType(type)) continue;
      value::NativePtr object = Referenced(*node);
      std::optional<bool> state = object ? StateOf(object) : std::nullopt;
      if (state)
        contentStatusTable.emplace(value::Value(object->GetStaticID()), *state);  // the first one stays
    }
  for (const auto& [key, variable] : *bluePrintVariableList)
    for (const value::NativePtr& object : ObjectsOfVariable(TypeRegistry(), variable))
      if (std::optional<bool> state = ActiveOf(object))
        contentStatusTable[value::Value(object->GetStaticID())] = *state;
}

void BluePrint::_ResetRefNodeStatus() {
  for (const auto& [uid, value] : *bluePrintNodeList) {
    auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable());
    value::NativePtr object = node && IsReferenceNode(*node) ? Referenced(*node) : nullptr;
    if (!object) continue;
    auto saved = contentStatusTable.find(value::Value(object->GetStaticID()));
    if (saved != contentStatusTable.end()) PutBack(object, saved->second);
  }
  for (const auto& [key, variable] : *bluePrintVariableList)
    for (const value::NativePtr& object : ObjectsOfVariable(TypeRegistry(), variable)) {
      auto saved = contentStatusTable.find(value::Value(object->GetStaticID()));
      if (saved != contentStatusTable.end()) SetActive(object, saved->second);
    }
}

}  // namespace glimmora::blueprint
