/*
 * Makes the nodes that stand behind literal data inputs, each through a class record looked up in
 * a runtime, so two runtimes do not share records. A constant is filled in after construction:
 * either its literal is set, or one weak reference is, and reading the output tries them in that
 * order. The self node instead reads its blueprint whenever it is pulled.
 */
#include "blueprint/graph/terminal_nodes.h"
#include "runtime/runtime.h"

#include "blueprint/graph/blueprint.h"

namespace glimmora::blueprint {

TerminalNodeClasses::TerminalNodeClasses()
    : constant(BlueNodeClass::Define<ConstantNode>()),
      self(BlueNodeClass::Define<BlueSelfNode>()),
      none(BlueNodeClass::Define<BlueNoneNode>()) {}

namespace {
// The classes of the graph's runtime; a node made for no graph takes the current runtime's.
TerminalNodeClasses& Classes(const std::shared_ptr<BluePrint>& graph = nullptr) {
  return (graph ? graph->OwnRuntime() : runtime::Current()).Get<TerminalNodeClasses>();
}
}  // namespace

std::shared_ptr<ConstantNode> ConstantNode::Make(value::Value value) {
  auto node = std::static_pointer_cast<ConstantNode>(Classes().constant->New(nullptr));
  node->literal = std::move(value);
  return node;
}

std::shared_ptr<ConstantNode> ConstantNode::MakeWeak(const value::TablePtr& object) {
  // The literal must stay absent here: GetOutputByIndex answers a present literal first and would
  // never reach the weak reference.
  auto node = Make(value::Value());
  node->weak_ = object;
  return node;
}

std::shared_ptr<ConstantNode> ConstantNode::MakeWeak(const value::NativePtr& object) {
  auto node = Make(value::Value());
  node->weakHandle_ = object;
  return node;
}

std::shared_ptr<BlueSelfNode> BlueSelfNode::Make(const std::shared_ptr<BluePrint>& graph) {
  auto node = std::static_pointer_cast<BlueSelfNode>(Classes(graph).self->New(nullptr));
  node->BindGraph(graph);
  return node;
}

value::Value BlueSelfNode::GetOutputByIndex(std::int64_t) const {
  std::shared_ptr<BluePrint> graph = GetGraph();
  // Looked up on each pull, so a host stored after this node was made is still found; a blueprint
  // that is gone gives an absent value.
  return graph ? graph->rawget(blueprint_defined::THIS) : value::Value();
}

std::shared_ptr<BlueNoneNode> BlueNoneNode::Make(const std::shared_ptr<BluePrint>& graph) {
  return std::static_pointer_cast<BlueNoneNode>(Classes(graph).none->New(graph));
}

}  // namespace glimmora::blueprint
