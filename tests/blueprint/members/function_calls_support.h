#pragma once
// A function for the call-node tests: inputs (x, y), outputs (y, x, calls). Its chain runs through a
// counting node, whose count of runs (1 at the first) is output 3, so a test sees which call of a
// series answered.
#include <memory>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/function_terminal_nodes.h"

namespace glimmora::blueprint::testing {

struct SwapFunction {
  std::shared_ptr<BlueFunction> function;
  std::shared_ptr<ProbeNode> counter;
};

inline std::int64_t PinUidAt(const value::TablePtr& list, std::int64_t argId) {
  return list->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
}

// Fills `function` (made with its preset input and output nodes). The counting node's class is
// "tests.nodes.counter" (DeclareCounter).
inline SwapFunction FillSwapFunction(const std::shared_ptr<BlueFunction>& function) {
  for (int i = 0; i < 2; ++i) function->AddBlueFunctionInfo(true);
  for (int i = 0; i < 3; ++i) function->AddBlueFunctionInfo(false);
  for (const value::TablePtr& list : {function->GetInputInfo(), function->GetOutputInfo()})
    for (std::int64_t i = 1; i <= list->length(); ++i) ParamAt(*list, i)->_SetCombo("FloatType");
  auto input = function->NodeOf(function->startNodeUid);
  auto output = function->NodeOf(function->endNodeUid);
  auto counter = std::dynamic_pointer_cast<ProbeNode>(
      function->AddBluePrintNode(value::Value("tests.nodes.counter"), 0, 0));
  counter->operation = [counter = counter.get()](const value::Values&) {
    return value::Values{value::Num(counter->runs)};
  };
  auto link = [&](const value::TablePtr& from, std::int64_t a, const value::TablePtr& to, std::int64_t b) {
    EXPECT_TRUE(function->LinkPinToPin(PinUidAt(from, a), PinUidAt(to, b)));
  };
  link(input->execOutputs, 1, counter->execInputs, 1);
  link(counter->execOutputs, 1, output->execInputs, 1);
  link(input->outputs, 2, output->inputs, 1);
  link(input->outputs, 1, output->inputs, 2);
  link(counter->outputs, 1, output->inputs, 3);
  return {function, counter};
}

// The counting node: an exec input and output, one number output.
inline void DeclareCounter(runtime::Runtime& rt, const value::Value& numberType) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<ProbeNode>();
  cls->nodeName = "counter";
  cls->RegisterOutput(1, numberType, "calls");
  cls->RegisterExecInput(1, "in");
  cls->RegisterExecOutput(1, "out");
  rt.Get<BlueNodeClasses>().Register("tests.nodes.counter", cls);
}

}  // namespace glimmora::blueprint::testing
