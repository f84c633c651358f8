#include "blueprint_nodes/flow_nodes.h"

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/member_writer.h"
#include "blueprint/graph/node_classes.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::blueprint {

namespace {

// A number read in place (integers as numbers, anything else 0), as the compiled steps read one.
double NumberOf(const value::Value& value) {
  return Operand::NumberOf(value);
}

[[gnu::noinline]] void ResizeToOne(value::Values& outputs) {
  outputs.resize(1);
}

// The node's one output, written in place: the output list keeps its storage from run to run (resizing
// is out of line, so that the steps stay small).
value::Value& OnlyOutput(value::Values& outputs) {
  if (outputs.size() != 1) ResizeToOne(outputs);
  return outputs[0];
}

[[gnu::noinline]] void Clear(value::Values& outputs) {
  outputs.clear();
}

// A node without outputs keeps its output list empty.
void NoOutputs(value::Values& outputs) {
  if (!outputs.empty()) Clear(outputs);
}

// The steps' writes of their one scalar output. The usual case, one output of the same kind as the
// last run's, is written inline; any other goes out of line and is the step's last call, so that the
// steps stay leaf functions (nothing saved or restored on the way in and out).
[[gnu::noinline]] std::int64_t WriteNumberAnew(value::Values& outputs, double number) {
  OnlyOutput(outputs).setNumber(number);
  return 1;
}

std::int64_t WriteNumber(value::Values& outputs, double number) {
  if (outputs.size() != 1 || !outputs[0].isNumber()) [[unlikely]]
    return WriteNumberAnew(outputs, number);
  outputs[0].setNumber(number);
  return 1;
}

[[gnu::noinline]] std::int64_t WriteBooleanAnew(value::Values& outputs, bool truth) {
  OnlyOutput(outputs).setBoolean(truth);
  return 1;
}

std::int64_t WriteBoolean(value::Values& outputs, bool truth) {
  if (outputs.size() != 1 || !outputs[0].isBoolean()) [[unlikely]]
    return WriteBooleanAnew(outputs, truth);
  outputs[0].setBoolean(truth);
  return 1;
}

double Sum(const value::Value& a, const value::Value& b) {
  return NumberOf(a) + NumberOf(b);
}

bool Greater(const value::Value& a, const value::Value& b) {
  return NumberOf(a) > NumberOf(b);
}

// The steps below write their one output in place and continue with exec output 1.
std::int64_t AddStep(const PlanStep& step) {
  return WriteNumber(step.node->outputResults, step.In(1).Number() + step.In(2).Number());
}

// Input 2 known at compile time, folded into the step.
std::int64_t AddNumberStep(const PlanStep& step) {
  return WriteNumber(step.node->outputResults, step.In(1).Number() + step.number);
}

std::int64_t GreaterStep(const PlanStep& step) {
  return WriteBoolean(step.node->outputResults, step.In(1).Number() > step.In(2).Number());
}

std::int64_t GreaterThanNumberStep(const PlanStep& step) {
  return WriteBoolean(step.node->outputResults, step.In(1).Number() > step.number);
}

std::int64_t SetMemberStep(const PlanStep& step) {
  static_cast<const MemberWriter*>(step.data)->Write(step.In(2).Read());
  NoOutputs(step.node->outputResults);
  return 1;
}

// A member named at run time.
std::int64_t SetNamedMemberStep(const PlanStep& step) {
  static_cast<const MemberWriter*>(step.data)->Write(step.In(1).Read(), step.In(2).Read());
  NoOutputs(step.node->outputResults);
  return 1;
}

}  // namespace

value::Values AddNode::_OnUpdate(const value::Values& args) {
  return {value::Num(Sum(InputAt(args, 1), InputAt(args, 2)))};
}

void AddNode::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  OnlyOutput(outputs).setNumber(Sum(InputAt(args, 1), InputAt(args, 2)));
}

CompiledStep AddNode::_OnCompileStep(const StepInputs& inputs) const {
  if (const std::optional<double> b = inputs.ConstantNumber(2)) return {AddNumberStep, nullptr, *b};
  return {AddStep, nullptr};
}

value::Values GreaterNode::_OnUpdate(const value::Values& args) {
  return {value::Bool(Greater(InputAt(args, 1), InputAt(args, 2)))};
}

void GreaterNode::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  OnlyOutput(outputs).setBoolean(Greater(InputAt(args, 1), InputAt(args, 2)));
}

CompiledStep GreaterNode::_OnCompileStep(const StepInputs& inputs) const {
  if (const std::optional<double> b = inputs.ConstantNumber(2)) return {GreaterThanNumberStep, nullptr, *b};
  return {GreaterStep, nullptr};
}

value::Values BranchNode::_OnUpdate(const value::Values& args) {
  taken_ = InputAt(args, 1).truthy() ? 1 : 2;
  return {};
}

std::int64_t BranchNode::Step(const PlanStep& step) {
  auto& node = static_cast<BranchNode&>(*step.node);
  const std::int64_t taken = step.In(1).Truthy() ? 1 : 2;
  node.taken_ = taken;
  NoOutputs(node.outputResults);
  return taken;
}

CompiledStep BranchNode::_OnCompileStep(const StepInputs& /*inputs*/) const {
  return {Step, nullptr};
}

value::Values SetPositionNode::_OnUpdate(const value::Values& args) {
  SetPosition(InputAt(args, 1), InputAt(args, 2));
  return {};
}

void SetPositionNode::SetPosition(const value::Value& target, const value::Value& at) {
  auto node = target.asHandleOf<tamrixcore::Node>();
  const maths::vector3* position = at.as<maths::vector3>();
  auto transform =
      node ? node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
  if (!transform || !position) {
    errorWarning = "no scene node or no position to set";
    return;
  }
  transform->SetLocalPosition(*position);
}

std::int64_t SetPositionNode::Step(const PlanStep& step) {
  auto& node = static_cast<SetPositionNode&>(*step.node);
  node.SetPosition(step.In(1).Read(), step.In(2).Read());
  NoOutputs(node.outputResults);
  return 1;
}

CompiledStep SetPositionNode::_OnCompileStep(const StepInputs& /*inputs*/) const {
  return {Step, nullptr};
}

value::Values SetMemberNode::_OnUpdate(const value::Values& args) {
  const value::Value& name = InputAt(args, 1);
  if (!name.isString()) return {};
  if (std::shared_ptr<BluePrint> graph = GetGraph()) graph->rawset(name, InputAt(args, 2));
  return {};
}

CompiledStep SetMemberNode::_OnCompileStep(const StepInputs& inputs) const {
  // A node of a plan belongs to the plan's blueprint, which is the graph the generic run writes to.
  if (const value::Value* name = inputs.Constant(1))
    return {SetMemberStep, std::make_shared<const MemberWriter>(inputs.Owner(), *name)};
  return {SetNamedMemberStep, std::make_shared<const MemberWriter>(inputs.Owner(), value::Value())};
}

namespace {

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
  branch->RegisterExecOutput(2, "false");
  classes.Register("bluecore.logic.branch", branch);
  BlueNodeClassPtr position = Step<SetPositionNode>("SetPosition");
  position->RegisterInput(1, NativeTypeValue(tamrixcore::Node::Type()), "node");
  position->RegisterInput(2, MathsType("vector3"), "position", "", value::Value(maths::vector3(0.0f)));
  classes.Register("bluecore.engine.set_position", position);
  BlueNodeClassPtr member = Step<SetMemberNode>("SetMember");
  member->RegisterInput(1, value::Value(c.StringType), "name", "", value::Value("value"));
  member->RegisterInput(2, value::Value(c.AnyType), "value");
  classes.Register("bluecore.engine.set_member", member);
}

}  // namespace glimmora::blueprint
