#pragma once
// The five-node blueprint function of the function benchmarks (input, three adds, output):
// (a, b) -> ((a + b) + 1) + (a + b), and the same as a plain C++ function.
#include "blueprint/members/blue_function.h"

namespace glimmora::bench {

inline std::int64_t PinUidOf(const value::TablePtr& list, std::int64_t argId) {
  return list->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
}

// Fills a function made with its preset input and output nodes.
inline void FillFiveNodeFunction(blueprint::BlueFunction& function) {
  for (bool input : {true, true, false}) function.AddBlueFunctionInfo(input);
  for (const value::TablePtr& list : {function.GetInputInfo(), function.GetOutputInfo()})
    for (std::int64_t i = 1; i <= list->length(); ++i) blueprint::ParamAt(*list, i)->_SetCombo("FloatType");
  blueprint::BlueNodePtr input = function.NodeOf(function.startNodeUid),
                         output = function.NodeOf(function.endNodeUid);
  blueprint::BlueNodePtr sum = function.AddBluePrintNode(value::Value("bluecore.math.add"), 0, 0);
  blueprint::BlueNodePtr plusOne = function.AddBluePrintNode(value::Value("bluecore.math.add"), 0, 0);
  blueprint::BlueNodePtr total = function.AddBluePrintNode(value::Value("bluecore.math.add"), 0, 0);
  auto data = [&](const value::TablePtr& from, std::int64_t out, const value::TablePtr& to, std::int64_t in) {
    function.LinkPinToPin(PinUidOf(from, out), PinUidOf(to, in));
  };
  function.LinkPinToPin(PinUidOf(input->execOutputs, 1), PinUidOf(output->execInputs, 1));
  data(input->outputs, 1, sum->inputs, 1);
  data(input->outputs, 2, sum->inputs, 2);
  data(sum->outputs, 1, plusOne->inputs, 1);
  function.SetInputPinLiteral(PinUidOf(plusOne->inputs, 2), value::Num(1.0));
  data(plusOne->outputs, 1, total->inputs, 1);
  data(sum->outputs, 1, total->inputs, 2);
  data(total->outputs, 1, output->inputs, 1);
}

inline double PlainFiveNodeFunction(double a, double b) {
  const double sum = a + b;
  return (sum + 1.0) + sum;
}

// The same in Lua 5.4, as the global `f`.
inline constexpr const char* kLuaFiveNodeFunction =
    "function f(a, b) local sum = a + b return (sum + 1.0) + sum end";

}  // namespace glimmora::bench
