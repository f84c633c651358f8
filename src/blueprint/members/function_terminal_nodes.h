#pragma once
// The entry and exit of a function graph. FunctionInputNode ("Input") has one data output per input
// parameter of its function and exec output 1 "exec"; a call makes its outputs the call's arguments.
// FunctionOutputNode ("Output") has one data input per output parameter and exec input 1 "exec"; what
// it gathers when the chain passes it is the function's result list. Both follow their function's
// parameter lists as listeners, rebuild their pin infos from them after reading, and can be neither
// copied nor deleted in the editor.
#include <memory>

#include "blueprint/graph/node_classes.h"
#include "blueprint/members/function_node.h"

namespace glimmora::blueprint {

class BlueFunction;

class FunctionTerminalNode : public BlueFunctionNode {
 public:
  bool IsAllowDuplicate() override { return false; }
  bool IsAllowDelete() override { return false; }
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnDeserializePost() override;

 protected:
  // Whether the node follows the input parameters (else the output parameters).
  virtual bool FollowsInputs() const = 0;
  virtual void AddPin(const BlueFunctionPinInfo& info) = 0;
  std::shared_ptr<BlueFunction> Function() const;
  value::TablePtr OwnPins() const { return FollowsInputs() ? outputs : inputs; }
  std::int64_t OwnPinType() const;

  void _OnEditorPinAdd(bool input, const std::shared_ptr<BlueFunctionPinInfo>& info) override;
  void _OnEditorPinDelete(bool input, std::int64_t position) override;

 private:
  void Listen();
};

class FunctionInputNode : public FunctionTerminalNode {
 public:
  // The arguments, output k for argument k.
  value::Values _OnUpdate(const value::Values& args) override;

 protected:
  bool FollowsInputs() const override { return true; }
  void AddPin(const BlueFunctionPinInfo& info) override;
  void _OnInfoChange(std::int64_t position, std::int64_t property, const value::Value& value,
                     bool input) override;
};

class FunctionOutputNode : public FunctionTerminalNode {
 public:
  // The gathered inputs: the function's results.
  value::Values _OnUpdate(const value::Values& args) override;
  // The result list as the compile leaves it: the literal of each data input.
  void TakeLiteralsAsResults();

 protected:
  bool FollowsInputs() const override { return false; }
  void AddPin(const BlueFunctionPinInfo& info) override;
  void _OnInfoChange(std::int64_t position, std::int64_t property, const value::Value& value,
                     bool input) override;
};

// Registers the input and output node classes of function graphs.
void RegisterFunctionTerminalNodes(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
