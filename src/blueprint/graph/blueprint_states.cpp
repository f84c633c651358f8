// BluePrint: the active states of referenced objects, saved at Run and put back by Reset.
#include "blueprint/graph/blueprint.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/node.h"
#include "platform/vision/vision_component.h"

namespace glimmora::blueprint {
namespace {

// The referenced object of a reference or component node, when it is still valid.
core::NativePtr Referenced(const BlueNode& node) {
  const char* field = node.IsNodeType(defined::REF_NODE) ? "refNode" : "comp";
  core::NativePtr native = node.get(field).asHandle();
  return native && !native->isReleased() ? native : nullptr;
}

std::optional<bool> StateOf(const core::NativePtr& object) {
  if (auto vision = std::dynamic_pointer_cast<vision::IVisionComponent>(object)) return vision->Enable;
  if (auto component = std::dynamic_pointer_cast<tamrixcore::IComponent>(object)) return component->Active();
  if (auto node = std::dynamic_pointer_cast<tamrixcore::Node>(object)) return node->Active();
  return std::nullopt;
}

void PutBack(const core::NativePtr& object, bool state) {
  if (auto vision = std::dynamic_pointer_cast<vision::IVisionComponent>(object))
    vision->Enable = state;
  else if (auto component = std::dynamic_pointer_cast<tamrixcore::IComponent>(object))
    component->SetActive(state);
  else if (auto node = std::dynamic_pointer_cast<tamrixcore::Node>(object))
    node->SetActive(state);
}

bool IsReferenceNode(const BlueNode& node) {
  return node.IsNodeType(defined::REF_NODE) || node.IsNodeType(defined::COMPONENT_NODE);
}

}  // namespace

void BluePrint::_SaveRefNodeStatus() {
  for (std::int64_t type : {defined::REF_NODE, defined::COMPONENT_NODE})
    for (const auto& [uid, value] : *bluePrintNodeList) {
      auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable());
      if (!node || !node->IsNodeType(type)) continue;
      core::NativePtr object = Referenced(*node);
      std::optional<bool> state = object ? StateOf(object) : std::nullopt;
      if (state)
        contentStatusTable.emplace(core::Value(object->GetStaticID()), *state);  // the first one stays
    }
}

void BluePrint::_ResetRefNodeStatus() {
  for (const auto& [uid, value] : *bluePrintNodeList) {
    auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable());
    core::NativePtr object = node && IsReferenceNode(*node) ? Referenced(*node) : nullptr;
    if (!object) continue;
    auto saved = contentStatusTable.find(core::Value(object->GetStaticID()));
    if (saved != contentStatusTable.end()) PutBack(object, saved->second);
  }
}

}  // namespace glimmora::blueprint
