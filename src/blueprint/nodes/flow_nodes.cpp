#include "blueprint/nodes/flow_nodes.h"

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::blueprint {

core::Values AddNode::_OnUpdate(const core::Values& args) {
  return {core::Num(InputAt(args, 1).asNumber().value_or(0.0) + InputAt(args, 2).asNumber().value_or(0.0))};
}

core::Values GreaterNode::_OnUpdate(const core::Values& args) {
  return {core::Bool(InputAt(args, 1).asNumber().value_or(0.0) > InputAt(args, 2).asNumber().value_or(0.0))};
}

core::Values BranchNode::_OnUpdate(const core::Values& args) {
  taken_ = InputAt(args, 1).truthy() ? 1 : 2;
  return {};
}

core::Values SetPositionNode::_OnUpdate(const core::Values& args) {
  auto node = InputAt(args, 1).asHandleOf<tamrixcore::Node>();
  const maths::vector3* position = InputAt(args, 2).as<maths::vector3>();
  auto transform =
      node ? node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
  if (!transform || !position) {
    errorWarning = "no scene node or no position to set";
    return {};
  }
  transform->SetLocalPosition(*position);
  return {};
}

core::Values SetMemberNode::_OnUpdate(const core::Values& args) {
  std::shared_ptr<BluePrint> graph = GetGraph();
  const std::string* name = InputAt(args, 1).asString();
  if (graph && name) graph->rawset(*name, InputAt(args, 2));
  return {};
}

namespace {

template <class T>
BlueNodeClassPtr Pure(std::string name, const core::Value& out) {
  const core::Value number(core::types::ScriptTypes().FloatType);
  BlueNodeClassPtr cls = BlueNodeClass::Define<T>();
  cls->nodeName = std::move(name);
  cls->RegisterInput(1, number, "a", "", core::Num(0.0));
  cls->RegisterInput(2, number, "b", "", core::Num(0.0));
  cls->RegisterOutput(1, out, "result");
  return cls;
}

template <class T>
BlueNodeClassPtr Step(std::string name) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<T>();
  cls->nodeName = std::move(name);
  cls->RegisterExecInput(1, "in");
  cls->RegisterExecOutput(1, "then");
  return cls;
}

}  // namespace

void RegisterFlowNodes(BlueNodeClasses& classes) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  classes.Register("bluecore.math.add", Pure<AddNode>("Add", core::Value(c.FloatType)));
  classes.Register("bluecore.math.greater", Pure<GreaterNode>("Greater", core::Value(c.BoolType)));
  BlueNodeClassPtr branch = Step<BranchNode>("Branch");
  branch->RegisterInput(1, core::Value(c.BoolType), "condition", "", core::Bool(false));
  branch->RegisterExecOutput(2, "false");
  classes.Register("bluecore.logic.branch", branch);
  BlueNodeClassPtr position = Step<SetPositionNode>("SetPosition");
  position->RegisterInput(1, NativeTypeValue(tamrixcore::Node::Type()), "node");
  position->RegisterInput(2, MathsType("vector3"), "position", "", core::Value(maths::vector3(0.0f)));
  classes.Register("bluecore.engine.set_position", position);
  BlueNodeClassPtr member = Step<SetMemberNode>("SetMember");
  member->RegisterInput(1, core::Value(c.StringType), "name", "", core::Value("value"));
  member->RegisterInput(2, core::Value(c.AnyType), "value");
  classes.Register("bluecore.engine.set_member", member);
}

}  // namespace glimmora::blueprint
