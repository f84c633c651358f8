#pragma once
// FuncCallNode ("bluecore.functioncore.func_call_node"): calls a member of a blueprint class on a
// target (input 1 "class": one blueprint of the class, by default the node's own blueprint, or a list
// of them, each called in turn). The kind (`ftnType`, FuncType) decides what is called:
// - EVENT: the custom event `eventId` (its entry EVENT_PREFIX + eventId) with inputs 2 on as arguments;
// - DISPATCHER: the dispatcher `dispId`, which dispatches inputs 2 on to every bound event;
// - LOCAL: the member function `ftnUid` of the target (looked up at every call) with inputs 2 on as
//   arguments; the outputs are those of the last call;
// - GLOBAL: the library function `ftnUid` of library `libUid` of the scene blueprint, resolved from
//   the graph's host node when read (again at compile while unresolved), with every input as an
//   argument; unresolved, it calls nothing and has no outputs.
// A member call whose target is unset, is no blueprint, lacks the function or is not running logs an
// error, has no outputs and the chain goes on. A member call on the default target (the blueprint
// itself) inside a global function has no blueprint to call and fails to compile.
// The node keeps its own copy of the callee's parameters as pin infos (`inputsInfo`, stored); in the
// editor it follows the class declaration's record of the callee, and its pins are brought in line with
// it only when its blueprint synchronises (SyncEd), so that stored data never changes unseen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/dynamic_node.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/members/function_node.h"
#include "blueprint/members/function_pin_info.h"

namespace glimmora::blueprint {

class ArgInfo;
class BlueFunction;
class FuncInfo;
class BluePinInfo;
class ClassInfo;
class MemberDeclaration;

inline constexpr std::string_view kFuncCallNodePath = "bluecore.functioncore.func_call_node";

class FuncCallNode : public BlueNode, public ParamListener {
 public:
  // A declared parameter, from an event's or dispatcher's record (ArgInfo) or a function's list.
  struct DeclaredParam {
    std::int64_t argUid = 0;
    value::Value rtti, defaultValue;
    std::string name, tips;
  };
  struct CalleeParams {
    std::vector<DeclaredParam> inputs, outputs;
  };
  const PinInfoMap& PinInfos(std::int64_t pinType) const override;
  // (kind, class id, function uid, library uid, event id, dispatcher id).
  void _OnBeginCreateEd(const value::Values& args) override;
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnDeserialize() override;
  void _OnDeserializePost() override;
  // In the editor, after reading: joins the listeners of its member declaration (a library call joins
  // its function's when it resolves it).
  void _AddToRefactorEd();
  bool _OnCompile() override;
  void _OnUpdateByEditor() override { _OnCompile(); }
  value::Values _OnUpdate(const value::Values& args) override;
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  bool IsAllowDuplicate() override { return false; }
  bool IsInputArrayCompatible(const PinInfo& info) const override;
  void _OnDeleteEd() override;

  // The editor's synchronisation with the callee's declaration (name and parameter pins).
  void SyncEd();
  // The callee's declaration, to read (none, logged, when it is gone): the member function (its class
  // files the function itself), the library function, the event's or the dispatcher's record.
  value::Value GetInfo();
  void ClsIdChgEd(const std::string& oldId, const std::string& newId);

  // Change notices of the declaration: logged only, the pins follow at the next SyncEd.
  void InfoChange(std::int64_t position, std::int64_t property, const value::Value& value,
                  bool input) override;
  void EditorPinDelete(bool input, std::int64_t position) override;
  void EditorPinAdd(bool input, const std::shared_ptr<BlueFunctionPinInfo>& info) override;
  void ToBeDeletedEd() override;

  // The callee's name becomes the node's (its title follows).
  void _NameChanged(const std::string& oldName, const std::string& newName);
  // The editor's pin changes: the pin of a parameter added after the others; the pin of parameter
  // `index` removed with its links (an input of a member kind sits at index + 1, after the target).
  void _PinAdd(bool input, const BlueFunctionPinInfo& param);
  void _PinDelete(bool input, std::int64_t index);
  // Whether data input 1 is the target: every kind but GLOBAL.
  bool _FirstThis() const { return IsMemberKind(); }
  // The library function a GLOBAL call resolved (none while unresolved or gone).
  std::shared_ptr<BlueFunction> GlobalFunction() const { return globalFunc_.lock(); }

  // "Call Event <name>" and so on.
  std::string GetDisplayName() const;
  const std::optional<std::string>& FailReason() const { return failReason_; }
  const std::string& CalledEventName() const { return eventName_; }

  value::Value _clsId, ftnUid, libUid, eventId, dispId;
  std::int64_t ftnType = 0;
  std::string refName = "n/a";
  value::TablePtr inputsInfo = value::Table::Make(), outputsInfo = value::Table::Make();

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  std::int64_t NodeType() const override;

 private:
  bool IsMemberKind() const { return ftnType != blueprint_defined::FuncType::GLOBAL; }
  void SelectKind();
  // The class declaration's record of the callee; none (with the fail reason set) when it is gone.
  // `takeName`: a new name of the callee becomes the node's (with a modify message).
  std::shared_ptr<MemberDeclaration> FindDeclaration(bool takeName);
  std::optional<std::string> CreationFailure() const;
  void RebuildOwnInfos();
  // A data input or output pin (info, record with the parameter's uid, entered in the graph's pin
  // index); a parameter without uid raises "pin.argUid == nil".
  void AddInput(const ArgInfo& param);
  void AddParamPin(bool input, const ParamPin& param, std::optional<std::int64_t> argUid);
  void AddParamPins(const std::vector<DeclaredParam>& inputParams,
                    const std::vector<DeclaredParam>& outputParams);
  void _OnCreateWithEditorForLocal();
  void _OnCreateWithEditorForGlobal();
  void FailCreation(const std::string& reason);
  // The library function from the host node's scene blueprint; quiet when a step finds nothing.
  void ResolveGlobal();
  bool SelfTargetInGlobalFunction() const;
  void CallFunctions(const value::Values& args, value::Values& outputs);
  // The argument list of member kinds: the gathered inputs after the target (input k is argument k - 1).
  static void _GetInputForThis(const value::Values& args, value::Values& arguments);
  void _OnUpdateForLocal(const value::Values& args, value::Values& outputs);
  void _OnUpdateForGlobal(const value::Values& args, value::Values& outputs);
  void AddTargetInput();
  value::TablePtr AppendInput(const std::shared_ptr<BluePinInfo>& info);
  void RemoveInput(std::int64_t argId);
  void RemovePin(bool input, std::int64_t argId);
  static std::vector<DeclaredParam> DeclaredParamsOf(const value::Table& list);
  // The callee's declared parameters; none (with the failure reason set) when a step finds nothing.
  // `sync`: a new name is taken over (with a modify message) and a library call holds its function again.
  std::optional<CalleeParams> FindCallee(bool sync);
  std::shared_ptr<FuncInfo> FunctionDeclaration() const;
  void TakeName(const std::string& name, const char* what);
  void SyncPins(bool input, const std::vector<DeclaredParam>& declared);
  // The compile result of one direction's parameter pins against the declared ones; none when they match.
  std::optional<std::string> CheckPins(bool input, const std::vector<DeclaredParam>& declared) const;

  OwnPinInfos own_;
  std::weak_ptr<BlueFunction> globalFunc_;
  value::Values arguments_;  // the storage of a member call's argument list, lent to one call at a time
  std::string eventName_;
  std::optional<std::string> failReason_;
};

void RegisterFuncCallNode(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
