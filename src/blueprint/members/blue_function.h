#pragma once
// BlueFunction ("BlueFunction"): a member function of a blueprint, a graph of its own (a BluePrint)
// with an input node (its entry) and an output node (its exit), owned by its blueprint's
// `blueFunctionList` under its uid (`ftnUid`) and referring to its owner weakly. Its local variables
// take the function prefix in their id names.
//
// Its parameters are two ordered lists of BlueFunctionPinInfo (`inputInfoList`, `outputInfoList`),
// which it owns and hears changes from; it passes every parameter change and rename on to its
// listeners (its own input and output nodes, the call nodes of a global function, the class
// declaration's record of a member function), held weakly, in the order they registered.
#include <memory>
#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/members/function_pin_info.h"

namespace glimmora::blueprint {

inline constexpr std::string_view kFuncInputNodePath = "bluecore.functioncore.func_input_node";
inline constexpr std::string_view kFuncOutputNodePath = "bluecore.functioncore.func_output_node";

class BlueFunction : public BluePrint, public ParamOwner {
 public:
  using BluePrint::BluePrint;
  // The class record, registered as "BlueFunction" once per type registry.
  static value::ClassPtr Class();
  // A member function of `owner` (none for a global function of a library).
  static std::shared_ptr<BlueFunction> Make(const std::shared_ptr<BluePrint>& owner, std::string name,
                                            std::int64_t uid);

  // In the editor the function enters its owner's class declaration.
  void EditorCreate();
  // Takes the host node (the owner's) as its own; once read, rebuilds the lookups after reading.
  void AwakeWith(const value::Value& host);
  // After reading: the function owns its parameters and is created (renames notify from now on).
  void _OnDeserialize();
  bool IsCreated() const { return created_; }
  // Adds the input node at (50, 50) and the output node at (200, 200).
  void SetupPresetNode();
  // The function is being deleted: each listener hears it, then the list starts empty; its class
  // declaration drops it.
  void ToBeDeletedEd();

  const std::string& GetName() const { return funcName; }
  // Stores the name; once created, tells each listener NameChanged(old, new).
  void SetName(std::string name);

  // Parameters (editor). AddBlueFunctionInfo appends "input<n>" / "output<n>" (vector3, "No Tips", a
  // fresh uid of the function) and answers n, its position; DeleteBlueFunctionInfo removes the one at a
  // position (none for a position out of range). Each tells the listeners.
  std::int64_t AddBlueFunctionInfo(bool input);
  BlueFunctionPinInfoPtr DeleteBlueFunctionInfo(bool input, std::int64_t position);
  void ChangeInfo(BlueFunctionPinInfo& info, std::int64_t property, const value::Value& value,
                  bool input) override;
  const value::TablePtr& GetInputInfo() const { return inputInfoList; }
  const value::TablePtr& GetOutputInfo() const { return outputInfoList; }
  bool IsNeedResetWhenCall() const { return isNeedReset; }

  // Compiling and calling (blue_function_call.cpp). CompileCode makes the locals' initial values and
  // compiles the chain that starts at the input node; false (logged) when a local cannot be made or
  // the chain does not compile, and the function then cannot be called.
  bool CompileCode();
  // Run installs the call; Stop removes it and stops every node; Reset restores a member function's
  // node states and the recorded active states of what its nodes refer to (not its locals).
  void Run();
  void Stop();
  void Reset();
  // A call: the arguments become the input node's outputs, the chain runs to its end, and the
  // results are read with GetFunctionOutput. A call while not running, or from inside a call of the
  // same function, is refused (logged) and answers false.
  bool _OnUpdate(const value::Values& args);
  // The output node's result list: entry k is output parameter k (entries may be absent).
  const value::Values& GetFunctionOutput() const;
  bool IsCallable() const { return isrunning && compiled_; }

  // Listeners. In the editor a listener already listed is refused ("BlueFunction:AddRefactor duplicate ").
  bool AddRefactor(const std::shared_ptr<ParamListener>& listener);
  void RemoveRefactor(const std::shared_ptr<ParamListener>& listener) { listeners_.Remove(listener); }
  std::vector<std::shared_ptr<ParamListener>> GetRefactorList() const { return listeners_.Live(); }
  // The editor moves a library's functions to another scene: no listeners and no host until entered.
  void LeaveCurrentSceneEd();
  void EnterNextSceneEd(const value::Value& host);
  std::int64_t GetFuncId() const { return ftnUid; }
  std::shared_ptr<BluePrint> GetBlueprint() const { return owner_.lock(); }
  // A function of a library: it has no owner, and no node's blueprint component holds its sources.
  bool IsGlobalFunction() const { return global_; }
  bool IsLibFunction() const { return global_; }

  // A global function records the resource files its literals name in `dependencies` itself: a path
  // is listed once per use, and a removal drops its first entry. A literal that is a list stands for
  // each of its elements. A member function's files are its owner's host's: nothing here.
  const value::TablePtr& GetDependencies() const { return dependencies; }
  void _RemoveInputDependency(const std::vector<std::string>& paths) override;
  void RefreshDependencyResource(const value::Value& oldLiteral, const value::Value& newLiteral) override;

  std::string funcName;
  std::int64_t ftnUid = 0, startNodeUid = 0, endNodeUid = 0;
  value::TablePtr inputInfoList = value::Table::Make(), outputInfoList = value::Table::Make(),
                  dependencies = value::Table::Make();
  bool isNeedReset = true;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  bool HostHoldsSources() const override { return !global_; }
  void RemoveDependency(const value::Value& path);

  std::weak_ptr<BluePrint> owner_;
  struct Local {
    std::string name;
    value::Value rtti, initial;
  };
  void RestoreLocals();
  bool MakeLocals();
  bool FailLocal(const std::string& format, const std::string& variable);

  bool global_ = true, created_ = false, read_ = false, compiled_ = false, inCall_ = false;
  std::vector<Local> locals_;
  ParamListeners listeners_;
};

// Registers the input and output node classes of function graphs (function_terminal_nodes.cpp).
void RegisterFunctionTerminalNodes(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
