#pragma once
// The records a class declaration (ClassInfo) keeps of the members of its class, in the editor:
// FuncInfo ("FuncInfo") of a member function, EventInfo ("EventInfo") of a custom event and
// DispatcherInfo ("DispatcherInfo") of an event dispatcher. Each copies the member's name, uid and
// parameters (`_inputInfos`, and a function's `_outputInfos`, ArgInfo) and listens
// to the member, so that every change reaches the copy and then the record's own listeners (the
// nodes that call, bind or unbind the member, in whatever blueprint they stand). The listeners are
// held weakly (`_RefactorList`) and join only in the editor.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "blueprint/members/arg_info.h"
#include "blueprint/members/function_pin_info.h"
#include "core/json/json_value.h"

namespace glimmora::blueprint {

class BlueFunction;
class ClassInfo;
class CustomEventNode;
class BlueEventDispatcher;

class MemberDeclaration : public value::Object, public ParamListener {
 public:
  void SetOwner(const std::shared_ptr<ClassInfo>& owner) { owner_ = owner; }
  std::shared_ptr<ClassInfo> GetOwner() const { return owner_.lock(); }
  const value::TablePtr& GetInputInfo() const { return _inputInfos; }

  // In the editor only: joins (a null listener raises the first operation a listener must offer).
  void AddRefactor(const std::shared_ptr<ParamListener>& listener);
  void RemoveRefactor(const std::shared_ptr<ParamListener>& listener);
  std::vector<std::shared_ptr<ParamListener>> GetRefactorList() const { return refactors_.Live(); }

  // From the member: each updates the copy, then tells the listeners.
  void InfoChange(std::int64_t position, std::int64_t property, const value::Value& value,
                  bool input) override;
  void EditorPinDelete(bool input, std::int64_t position) override;
  void EditorPinAdd(bool input, const std::shared_ptr<BlueFunctionPinInfo>& info) override;
  void NameChanged(const std::string& oldName, const std::string& newName) override;
  // Tells the listeners, then leaves its class declaration.
  void ToBeDeletedEd() override;

  // The log lines of the record: its own lines, then "---- arg <i>:" (and a function's "---- ret <i>:")
  // before each parameter's dump.
  void Dump() const;

  value::TablePtr _inputInfos = value::Table::Make(), _outputInfos = value::Table::Make();

 protected:
  // The parameters of the member, copied into a list (which stays the same table).
  static void CopyParams(const value::Table& params, value::Table& into);
  void CopyParams(const value::Table& params) { CopyParams(params, *_inputInfos); }
  value::Table& ListOf(bool input) { return input ? *_inputInfos : *_outputInfos; }
  // A notice whose index names no parameter: logged, not passed on.
  void IgnoreIndex(std::string_view operation, std::int64_t position) const;
  virtual void SetName(const std::string& name) = 0;
  virtual void DumpHeader() const = 0;
  // The first operation a listener must offer (named in the error of a null listener).
  virtual std::string_view FirstRequired() const = 0;
  // Raises for a change of an output parameter where the record has inputs only.
  virtual void CheckInput(bool /*input*/, std::string_view /*operation*/) const {}

 private:
  std::weak_ptr<ClassInfo> owner_;
  ParamListeners refactors_;
};

class FuncInfo : public MemberDeclaration {
 public:
  static value::ClassPtr Class();
  static std::shared_ptr<FuncInfo> Make(const std::shared_ptr<ClassInfo>& owner);

  // Copies name, uid, input and output parameters, and listens to the function.
  void RegisterBlueFunction(BlueFunction& function);
  // From an entry of a prefab class metadata file (no source to listen to).
  void RegisterPrefab(const core::Json& entry);
  std::int64_t GetUid() const { return _funcUid; }
  std::int64_t GetFuncId() const { return _funcUid; }
  const std::string& GetName() const { return _funcName; }
  const value::TablePtr& GetOutputInfo() const { return _outputInfos; }

  std::string _funcName;
  std::int64_t _funcUid = 0;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  void SetName(const std::string& name) override { _funcName = name; }
  void DumpHeader() const override;
  std::string_view FirstRequired() const override { return "_OnInfoChange"; }
};

class EventInfo : public MemberDeclaration {
 public:
  static value::ClassPtr Class();
  static std::shared_ptr<EventInfo> Make(const std::shared_ptr<ClassInfo>& owner);

  // Copies uid, entry name, display name and parameters, and listens to the node.
  void RegisterCustomEventNode(CustomEventNode& node);
  void RegisterPrefab(const core::Json& entry);
  std::int64_t GetUid() const { return _nodeId; }
  const std::string& GetEventName() const { return _eventName; }
  const std::string& GetName() const { return _nodeName; }

  std::int64_t _nodeId = 0;
  std::string _eventName, _nodeName;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  void SetName(const std::string& name) override { _nodeName = name; }
  void DumpHeader() const override;
  std::string_view FirstRequired() const override { return "_OnInfoChange"; }
  void CheckInput(bool input, std::string_view operation) const override;
};

class DispatcherInfo : public MemberDeclaration {
 public:
  static value::ClassPtr Class();
  static std::shared_ptr<DispatcherInfo> Make(const std::shared_ptr<ClassInfo>& owner);

  // Copies name, uid and parameters, and listens to the dispatcher.
  void RegisterEventDispatcher(BlueEventDispatcher& dispatcher);
  void RegisterPrefab(const core::Json& entry);
  std::int64_t GetUid() const { return _myUid; }
  const std::string& GetName() const { return _myName; }

  std::string _myName;
  std::int64_t _myUid = 0;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  void SetName(const std::string& name) override { _myName = name; }
  void DumpHeader() const override;
  std::string_view FirstRequired() const override { return "EditorPinAdd"; }
};

}  // namespace glimmora::blueprint
