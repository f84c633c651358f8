#pragma once
// What the maths nodes read from their inputs and how they write their one or two outputs in place.
// Every number is a double (whole-number pins carry whole numbers held as reals). Decided: an absent
// number counts as 0 and an absent vector or quaternion as zero (the identity for a quaternion), as a
// value of another kind does.
//
// Binary and unary operations on numbers come with a compiled step (plan_step.h), so that a plan runs
// the hot maths nodes without the virtual pulls of Update.
#include <cstdint>

#include "blueprint/graph/blue_node.h"
#include "blueprint_nodes/node_declaration.h"
#include "maths/maths.h"
#include "value/value.h"

namespace glimmora::blueprint::maths_values {

inline double Number(const value::Value& v) {
  return Operand::NumberOf(v);
}
template <class V>
V Vector(const value::Value& v) {
  const V* found = v.as<V>();
  return found ? *found : V(0.0f);
}
template <>
inline maths::vector1 Vector<maths::vector1>(const value::Value& v) {
  const maths::vector1* found = v.as<maths::vector1>();
  return found ? *found : maths::vector1{};
}
// True only for the boolean true.
inline bool IsTrue(const value::Value& v) {
  return v.asBoolean().value_or(false);
}
inline maths::Quaternion Rotation(const value::Value& v) {
  const maths::Quaternion* found = v.as<maths::Quaternion>();
  return found ? *found : maths::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

// The output list sized to `count`, its storage kept from run to run.
void Resize(value::Values& outputs, size_t count);
inline value::Value& Output(value::Values& outputs, size_t count, size_t index) {
  if (outputs.size() != count) Resize(outputs, count);
  return outputs[index];
}
inline void One(value::Values& outputs, double n) {
  Output(outputs, 1, 0).setNumber(n);
}
inline void One(value::Values& outputs, bool b) {
  Output(outputs, 1, 0).setBoolean(b);
}
inline void One(value::Values& outputs, value::Value v) {
  Output(outputs, 1, 0) = std::move(v);
}

using Unary = double (*)(double);
using Binary = double (*)(double, double);
using Test = bool (*)(double, double);

template <Unary Op>
std::int64_t UnaryStep(const PlanStep& step) {
  One(step.node->outputResults, Op(step.In(1).Number()));
  return 1;
}
template <Binary Op>
std::int64_t BinaryStep(const PlanStep& step) {
  One(step.node->outputResults, Op(step.In(1).Number(), step.In(2).Number()));
  return 1;
}
template <Test Op>
std::int64_t TestStep(const PlanStep& step) {
  One(step.node->outputResults, Op(step.In(1).Number(), step.In(2).Number()));
  return 1;
}

// A pure node (STATIC_FUNCTION_NODE) of one number in, one number out.
template <Unary Op>
NodeDeclaration UnaryNode(std::string file, std::string name) {
  return std::move(NodeDeclaration(std::move(file), std::move(name))
                       .Type(blueprint_defined::STATIC_FUNCTION_NODE)
                       .Run([](BlueNode&, const value::Values& a, value::Values& out) {
                         One(out, Op(Number(InputAt(a, 1))));
                       })
                       .Compiled([](const BlueNode&, const StepInputs&) {
                         return CompiledStep{&UnaryStep<Op>, nullptr};
                       }));
}
template <Binary Op>
NodeDeclaration BinaryNode(std::string file, std::string name) {
  return std::move(NodeDeclaration(std::move(file), std::move(name))
                       .Type(blueprint_defined::STATIC_FUNCTION_NODE)
                       .Run([](BlueNode&, const value::Values& a, value::Values& out) {
                         One(out, Op(Number(InputAt(a, 1)), Number(InputAt(a, 2))));
                       })
                       .Compiled([](const BlueNode&, const StepInputs&) {
                         return CompiledStep{&BinaryStep<Op>, nullptr};
                       }));
}
template <Test Op>
NodeDeclaration TestNode(std::string file, std::string name) {
  return std::move(NodeDeclaration(std::move(file), std::move(name))
                       .Type(blueprint_defined::STATIC_FUNCTION_NODE)
                       .Run([](BlueNode&, const value::Values& a, value::Values& out) {
                         One(out, Op(Number(InputAt(a, 1)), Number(InputAt(a, 2))));
                       })
                       .Compiled([](const BlueNode&, const StepInputs&) {
                         return CompiledStep{&TestStep<Op>, nullptr};
                       }));
}

// A pure node whose body is `body` (no compiled step).
NodeDeclaration PureNode(std::string file, std::string name, NodeBody body);

}  // namespace glimmora::blueprint::maths_values
