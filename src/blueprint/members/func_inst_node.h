#pragma once
// FuncInstanceNode ("bluecore.functioncore.func_inst_node"): the older form of a member-function call,
// kept so that stored graphs holding it still read, compile and run. It names a blueprint component
// (`comp`) and the function of that component's blueprint by uid: `ftnUid` for a LOCAL function, else
// `libUid`. Its data pins are rebuilt from the function's parameters after every read; in the editor
// it follows the function at once (renames, parameter changes, deletion).
#include <memory>
#include <string>

#include "blueprint/graph/node_classes.h"
#include "blueprint/members/function_node.h"

namespace glimmora::blueprint {

class BlueFunction;

inline constexpr std::string_view kFuncInstNodePath = "bluecore.functioncore.func_inst_node";

class FuncInstanceNode : public BlueFunctionNode {
 public:
  // (kind, function uid, library uid, blueprint component).
  void _OnConstruct(const value::Values& args) override;
  void _OnDeserializePost() override;
  bool _OnCompile() override;
  // The function's output list, entry k output parameter k (GetFunctionOutput), as it stands.
  value::Values _OnUpdate(const value::Values& args) override;
  // That list is the node's outputs: output k is entry k.
  void _TakeOutputs(const value::Values& answered) override { outputResults = answered; }
  void _OnStop() override { callFunction_.reset(); }
  void _OnCreateWithEditor(const value::Values& args) override;
  BlueNodePtr _OnDuplicate() override;
  void _OnDeleteEd() override;
  void NameChanged(const std::string& oldName, const std::string& newName) override;
  void ToBeDeletedEd() override;

  // The function of `comp`'s blueprint the node names; none when it is gone.
  std::shared_ptr<BlueFunction> GetFunction() const;
  const std::string& GetDisplayName() const { return nodeName; }

  value::Value ftnUid, libUid, funcType, comp;
  std::string nodeName;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  void _OnEditorPinAdd(bool input, const std::shared_ptr<BlueFunctionPinInfo>& info) override;
  void _OnEditorPinDelete(bool input, std::int64_t position) override;
  void _OnInfoChange(std::int64_t position, std::int64_t property, const value::Value& value,
                     bool input) override;

 private:
  void Listen(BlueFunction& function);
  std::shared_ptr<BlueFunction> callFunction_;
  bool ftnToBeDelete_ = false;
};

void RegisterFuncInstanceNode(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
