#include "blueprint/templates/linked_input.h"

#include "blueprint/graph/blueprint.h"

namespace glimmora::blueprint {

core::TablePtr InputPin(const BlueNode& node, std::int64_t argId) {
  return node.inputs ? node.inputs->rawget(argId).asTable() : nullptr;
}

BlueNodePtr LinkedNodeOf(const BlueNode& node, std::int64_t argId) {
  core::TablePtr pin = InputPin(node, argId);
  core::TablePtr links = pin ? pin->rawget("links").asTable() : nullptr;
  if (!links || links->length() == 0) return nullptr;
  core::TablePtr end = links->rawget(1).asTable();
  std::shared_ptr<BluePrint> graph = node.GetGraph();
  if (!end || !graph) return nullptr;
  return graph->NodeOf(end->rawget("nodeUid").asInteger().value_or(0));
}

bool FailWith(BlueNode& node, std::string_view hint) {
  node.compileResult = std::string(hint);
  return false;
}

}  // namespace glimmora::blueprint
