/*
 * Finds the node at the other end of a data input's link and checks the component it holds. A
 * lookup goes from the pin record to the first entry of its links, and from there through the
 * owning graph to the node with that uid. The compile checks keep their hint on the node, while
 * the editor checks only log theirs.
 */
#include "blueprint/templates/linked_input.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/templates/overlay_base.h"
#include "core/logging.h"

namespace glimmora::blueprint {

value::TablePtr InputPin(const BlueNode& node, std::int64_t argId) {
  return node.inputs ? node.inputs->rawget(argId).asTable() : nullptr;
}

BlueNodePtr LinkedNodeOf(const BlueNode& node, std::int64_t argId) {
  value::TablePtr pin = InputPin(node, argId);
  value::TablePtr links = pin ? pin->rawget("links").asTable() : nullptr;
  if (!links || links->length() == 0) return nullptr;
  value::TablePtr end = links->rawget(1).asTable();
  std::shared_ptr<BluePrint> graph = node.GetGraph();
  // A link end that is no record, or a node outside a graph, answers null too, which the compile
  // checks treat like an unlinked input.
  if (!end || !graph) return nullptr;
  return graph->NodeOf(end->rawget("nodeUid").asInteger().value_or(0));
}

value::Value CheckLinkedComponentEd(const value::TablePtr& pin, const BlueNodePtr& other) {
  if (!IsEditorMode() || !IsDataInput(pin, 1) || !other) return {};
  const value::Value component = HeldBy(*other, "comp");
  if (!other->IsNodeType(blueprint_defined::COMPONENT_NODE) || component.isAbsent()) {
    core::ERROR(std::string(blueprint_defined::EHINT::NOT_LINK_TO_COMP));
    return {};
  }
  if (!Exists(component)) {
    core::ERROR(std::string(blueprint_defined::EHINT::COMP_LOST));
    return {};
  }
  return component;
}

void ReportUnlinkedComponentEd(const value::TablePtr& pin) {
  if (IsEditorMode() && IsDataInput(pin, 1)) core::ERROR(std::string(blueprint_defined::EHINT::PIN_1_EMPTY));
}

bool FailWith(BlueNode& node, std::string_view hint) {
  node.compileResult = std::string(hint);
  return false;
}

// Unlike CheckLinkedComponentEd, this accepts a linked node of any type whose `comp` is alive. A
// node of another type that holds none gets COMP_LOST, since the first test covers component nodes
// only.
std::optional<value::Value> LinkedComponentOrFail(BlueNode& node, const BlueNode& linked) {
  value::Value held = HeldBy(linked, "comp");
  if (linked.IsNodeType(blueprint_defined::COMPONENT_NODE) && held.isAbsent())
    return FailWith(node, blueprint_defined::EHINT::NOT_LINK_TO_COMP), std::nullopt;
  if (!Exists(held)) return FailWith(node, blueprint_defined::EHINT::COMP_LOST), std::nullopt;
  return held;
}

}  // namespace glimmora::blueprint
