/*
 * Implements basic value nodes and step nodes, and registers them. Value nodes (add, greater) have
 * data pins only and compute a result from two numbers; step nodes also have exec pins and act on
 * the graph or the scene. Inputs are read by argument id, counted from 1, so the ids in the update
 * methods must match those given at registration.
 */
#include "blueprint/nodes/flow_nodes.h"

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::blueprint {

namespace {

// A number input read in place (integers as numbers, anything else 0).
double NumberAt(const value::Values& args, std::int64_t argId) {
  const value::Value& value = InputAt(args, argId);
  if (const double* number = value.as<double>()) return *number;
  // Integers above 2^53 may be rounded by this conversion.
  if (const std::int64_t* integer = value.as<std::int64_t>()) return static_cast<double>(*integer);
  return 0.0;
}

// One output value, written into the node's reused output list.
void SetOnlyOutput(value::Values& outputs, value::Value value) {
  // Resizing keeps the list's storage from run to run and drops any leftover values, so output 1
  // is the sole entry, at index 0.
  outputs.resize(1);
  outputs[0] = std::move(value);
}

}  // namespace

// Inputs 2 and 0.5 give 2.5. The result is a number even for two integers, in line with the
// registered output type.
value::Values AddNode::_OnUpdate(const value::Values& args) {
  return {value::Num(NumberAt(args, 1) + NumberAt(args, 2))};
}

// Same sum as _OnUpdate, written into the caller's list instead of a new one; a change to the
// formula has to be made in both.
void AddNode::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  SetOnlyOutput(outputs, value::Num(NumberAt(args, 1) + NumberAt(args, 2)));
}

value::Values GreaterNode::_OnUpdate(const value::Values& args) {
  // Strictly greater: 3 and 2 give true, 2 and 2 give false.
  return {value::Bool(NumberAt(args, 1) > NumberAt(args, 2))};
}

void GreaterNode::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  SetOnlyOutput(outputs, value::Bool(NumberAt(args, 1) > NumberAt(args, 2)));
}

value::Values BranchNode::_OnUpdate(const value::Values& args) {
  // The value is the number of the exec output to follow: 1 is "then", 2 is "false". The node has
  // no data outputs, hence the empty list.
  taken_ = InputAt(args, 1).truthy() ? 1 : 2;
  return {};
}

value::Values SetPositionNode::_OnUpdate(const value::Values& args) {
  auto node = InputAt(args, 1).asHandleOf<tamrixcore::Node>();
  const maths::vector3* position = InputAt(args, 2).as<maths::vector3>();
  // Without a node the transform is null too, so the check below covers both a missing node and a
  // node without a transform.
  auto transform =
      node ? node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
  // A position of another type also reads as null. The node then leaves a warning and changes
  // nothing, and no error is raised.
  if (!transform || !position) {
    errorWarning = "no scene node or no position to set";
    return {};
  }
  // Local means relative to the parent node, not to the world.
  transform->SetLocalPosition(*position);
  return {};
}

value::Values SetMemberNode::_OnUpdate(const value::Values& args) {
  const value::Value& name = InputAt(args, 1);
  // A name that is not a string is ignored without a warning.
  if (!name.isString()) return {};
  // The name is used as the key on the graph itself: with the default name "value", input 2 is
  // written to the graph's member "value".
  if (std::shared_ptr<BluePrint> graph = GetGraph()) graph->rawset(name, InputAt(args, 2));
  return {};
}

namespace {

// Shape of the two-number value nodes: inputs "a" and "b" default to 0, and the caller chooses the
// result type, a number for Add and a boolean for Greater.
template <class T>
BlueNodeClassPtr Pure(std::string name, const value::Value& out) {
  const value::Value number(core::types::ScriptTypes().FloatType);
  BlueNodeClassPtr cls = BlueNodeClass::Define<T>();
  cls->nodeName = std::move(name);
  cls->RegisterInput(1, number, "a", "", value::Num(0.0));
  cls->RegisterInput(2, number, "b", "", value::Num(0.0));
  cls->RegisterOutput(1, out, "result");
  return cls;
}

// Gives exec input 1 and exec output 1; data inputs and further exec outputs are added by the
// caller.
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
  classes.Register("bluecore.math.add", Pure<AddNode>("Add", value::Value(c.FloatType)));
  classes.Register("bluecore.math.greater", Pure<GreaterNode>("Greater", value::Value(c.BoolType)));
  BlueNodeClassPtr branch = Step<BranchNode>("Branch");
  branch->RegisterInput(1, value::Value(c.BoolType), "condition", "", value::Bool(false));
  // The 2 must stay equal to the number BranchNode stores for a false condition; output 1, "then",
  // comes from Step.
  branch->RegisterExecOutput(2, "false");
  classes.Register("bluecore.logic.branch", branch);
  BlueNodeClassPtr position = Step<SetPositionNode>("SetPosition");
  // No default is given for the node, unlike the position, which starts at the zero vector.
  position->RegisterInput(1, NativeTypeValue(tamrixcore::Node::Type()), "node");
  position->RegisterInput(2, MathsType("vector3"), "position", "", value::Value(maths::vector3(0.0f)));
  classes.Register("bluecore.engine.set_position", position);
  BlueNodeClassPtr member = Step<SetMemberNode>("SetMember");
  member->RegisterInput(1, value::Value(c.StringType), "name", "", value::Value("value"));
  member->RegisterInput(2, value::Value(c.AnyType), "value");
  classes.Register("bluecore.engine.set_member", member);
}

}  // namespace glimmora::blueprint
