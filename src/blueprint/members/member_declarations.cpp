/*
 * Mirrors a member's name, uid and parameters in a record and relays the member's changes. A
 * Register method fills the copy and then joins the member's listeners; later notices update the
 * copy before the record's own listeners hear of them, so a listener that reads the record finds
 * the new state. Deletion runs the other way: listeners are told while the record still has its
 * owner. The subclasses supply the name field, the log header and the mapping between field names
 * and C++ fields.
 */
#include "blueprint/members/member_declarations.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/class_info.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

std::string TextOr(const value::Value& value) {
  return value.asString() ? *value.asString() : std::string();
}

// Anything that is not a table becomes a new empty one. The list pointers therefore stay non-null
// after SetBound, which ListOf and Dump rely on when they dereference them.
value::TablePtr TableOr(const value::Value& value) {
  return value.asTable() ? value.asTable() : value::Table::Make();
}

// A declaration class with its stored members and GetUid (what the class declaration files it by).
template <class T>
value::ClassPtr DefineDeclaration(std::string_view typeName, std::initializer_list<std::string_view> stored) {
  // Class() runs on every Make, so the definition is passed as a builder to RegisteredOr under its
  // type name instead of being carried out here directly.
  return RegisteredOr(typeName, [&] {
    value::ClassPtr cls = core::DefineClass<T>(core::ObjectClass(), typeName);
    for (std::string_view name : stored) core::MemberRegister(cls, name);
    core::Describe<T>(*cls).Method("GetUid", [](const T& self) { return value::Int(self.GetUid()); });
    return cls;
  });
}

}  // namespace

void MemberDeclaration::IgnoreIndex(std::string_view operation, std::int64_t position) const {
  core::ERROR("[" + std::string(operation) + "] no parameter at " + std::to_string(position) +
              "; the notice is ignored");
}

// The editor test comes before the null test, so outside the editor even a null listener is
// ignored without an error. In the editor a FuncInfo raises "_OnInfoChange not implement" and a
// DispatcherInfo "EditorPinAdd not implement".
void MemberDeclaration::AddRefactor(const std::shared_ptr<ParamListener>& listener) {
  if (!IsEditorMode()) return;
  if (!listener) throw value::Error(std::string(FirstRequired()) + " not implement");
  refactors_.Add(listener);
}

void MemberDeclaration::RemoveRefactor(const std::shared_ptr<ParamListener>& listener) {
  if (IsEditorMode()) refactors_.Remove(listener);
}

// The two tables must be different ones, because the target is emptied before the source is read.
void MemberDeclaration::CopyParams(const value::Table& params, value::Table& into) {
  into.clear();  // the table itself stays: signatures made over it follow it
  for (std::int64_t i = 1; i <= params.length(); ++i)
    if (BlueFunctionPinInfoPtr param = ParamAt(params, i)) into.push(value::Value(ArgInfo::From(*param)));
}

// Positions count from 1. A property other than the three handled here leaves the copy alone but
// is still passed on to the listeners unchanged.
void MemberDeclaration::InfoChange(std::int64_t position, std::int64_t property, const value::Value& value,
                                   bool input) {
  CheckInput(input, "InfoChange");
  // Returning here keeps the listeners from acting on a parameter the record does not have.
  if (!ArgAt(ListOf(input), position)) return IgnoreIndex("InfoChange", position);
  if (ArgInfoPtr arg = ArgAt(ListOf(input), position)) {
    if (property == blueprint_defined::FuncInfoProp::Name) arg->ChangeName(TextOr(value));
    // A new type also replaces the default with that type's own, so a value of the old type does
    // not stay behind.
    if (property == blueprint_defined::FuncInfoProp::BaseType)
      arg->ChangeRtti(value, arg->Types().GetDefault(value));
    if (property == blueprint_defined::FuncInfoProp::Value) arg->ChangeDefault(value);
  }
  refactors_.Tell([&](ParamListener& l) { l.InfoChange(position, property, value, input); });
}

// Listeners run after the entry is gone: the position tells where the parameter stood and must not
// be used to look it up in this record's list.
void MemberDeclaration::EditorPinDelete(bool input, std::int64_t position) {
  CheckInput(input, "EditorPinDelete");
  if (!ArgAt(ListOf(input), position)) return IgnoreIndex("EditorPinDelete", position);
  RemoveListEntry(ListOf(input), position);
  refactors_.Tell([&](ParamListener& l) { l.EditorPinDelete(input, position); });
}

void MemberDeclaration::EditorPinAdd(bool input, const std::shared_ptr<BlueFunctionPinInfo>& info) {
  CheckInput(input, "EditorPinAdd");
  // A new parameter goes to the end of the list; the notice carries no position. With null info
  // the copy stays as it is, yet the listeners are still told, so they have to cope with null
  // themselves.
  if (info) ListOf(input).push(value::Value(ArgInfo::From(*info)));
  refactors_.Tell([&](ParamListener& l) { l.EditorPinAdd(input, info); });
}

// What counts as the name is up to SetName: for an EventInfo it is the display name, and
// _eventName keeps the value it was registered with.
void MemberDeclaration::NameChanged(const std::string& oldName, const std::string& newName) {
  SetName(newName);
  refactors_.Tell([&](ParamListener& l) { l.NameChanged(oldName, newName); });
}

void MemberDeclaration::ToBeDeletedEd() {
  // Without this reference, the owner's letting go of the record could destroy it before
  // owner_.reset() runs below.
  const value::TablePtr keep = shared_from_this();  // the class declaration holds the last reference
  refactors_.Tell([](ParamListener& l) { l.ToBeDeletedEd(); });
  // The owner is held weakly and may be gone already; then only the listeners are told.
  if (std::shared_ptr<ClassInfo> owner = owner_.lock()) owner->ToBeDeletedEd(value::Value(keep));
  owner_.reset();
}

// Both lists go through the same loop. A record without output parameters has an empty second list
// and so prints no "ret" lines.
void MemberDeclaration::Dump() const {
  DumpHeader();
  for (auto [list, label] :
       {std::pair{_inputInfos.get(), "---- arg "}, std::pair{_outputInfos.get(), "---- ret "}})
    for (std::int64_t i = 1; i <= list->length(); ++i) {
      core::LOG(label + std::to_string(i) + ":");
      if (ArgInfoPtr arg = ArgAt(*list, i)) arg->Dump();
    }
}

void FuncInfo::DumpHeader() const {
  core::LOG("----name:" + _funcName);
  core::LOG("---- uid:" + std::to_string(_funcUid));
}

void EventInfo::DumpHeader() const {
  core::LOG("----event:" + _eventName);
  core::LOG("----  uid:" + std::to_string(_nodeId));
  core::LOG("---- name:" + _nodeName);
}

void DispatcherInfo::DumpHeader() const {
  core::LOG("----name:" + _myName);
  core::LOG("---- uid:" + std::to_string(_myUid));
}

value::ClassPtr FuncInfo::Class() {
  // These names must match the ones GetBound and SetBound answer; a new stored field has to be
  // added in all three places.
  return DefineDeclaration<FuncInfo>("FuncInfo", {"_funcName", "_funcUid", "_inputInfos", "_outputInfos"});
}

// The record refers to its class declaration weakly, so it does not keep the declaration alive and
// GetOwner can return null.
std::shared_ptr<FuncInfo> FuncInfo::Make(const std::shared_ptr<ClassInfo>& owner) {
  auto record = core::ConstructAs<FuncInfo>(Class());
  record->SetOwner(owner);
  return record;
}

// Listening begins after the copy is complete, so no notice meets a half-filled record.
// Registering again replaces the parameters, since CopyParams empties each list before filling it.
void FuncInfo::RegisterBlueFunction(BlueFunction& function) {
  CopyParams(*function.GetInputInfo(), *_inputInfos);
  CopyParams(*function.GetOutputInfo(), *_outputInfos);
  _funcName = function.GetName();
  _funcUid = function.GetFuncId();
  function.AddRefactor(std::static_pointer_cast<FuncInfo>(shared_from_this()));
}

// Returns false and leaves out untouched for a name that is not one of the record's fields.
bool FuncInfo::GetBound(std::string_view name, value::Value& out) const {
  if (name == "_inputInfos" || name == "_outputInfos")
    out = value::Value(name == "_inputInfos" ? _inputInfos : _outputInfos);
  else if (name == "_funcName")
    out = value::Value(_funcName);
  else if (name == "_funcUid")
    out = value::Int(_funcUid);
  else
    return false;
  return true;
}

// A value of the wrong kind is not refused but turned into an empty one: text "" for a name, 0 for
// the uid, an empty table for a list. Unlike CopyParams, assigning a list swaps the table itself,
// so whatever was made over the earlier table does not follow the new one.
bool FuncInfo::SetBound(std::string_view name, const value::Value& value) {
  if (name == "_inputInfos" || name == "_outputInfos")
    (name == "_inputInfos" ? _inputInfos : _outputInfos) = TableOr(value);
  else if (name == "_funcName")
    _funcName = TextOr(value);
  else if (name == "_funcUid")
    _funcUid = value.asInteger().value_or(0);
  else
    return false;
  return true;
}

// _outputInfos is left out because an event has inputs only; CheckInput enforces the same rule for
// notices.
value::ClassPtr EventInfo::Class() {
  return DefineDeclaration<EventInfo>("EventInfo", {"_inputInfos", "_nodeId", "_eventName", "_nodeName"});
}

std::shared_ptr<EventInfo> EventInfo::Make(const std::shared_ptr<ClassInfo>& owner) {
  auto record = core::ConstructAs<EventInfo>(Class());
  record->SetOwner(owner);
  return record;
}

void EventInfo::RegisterCustomEventNode(CustomEventNode& node) {
  CopyParams(*node.GetInputInfo());
  _nodeId = node.GetUid();
  // The node may have no event name; the record then stores an empty string.
  _eventName = node.GetEventName().value_or(std::string());
  _nodeName = node.GetDisplayName();
  node.AddRefactor(std::static_pointer_cast<EventInfo>(shared_from_this()));
}

// Called at the start of each parameter notice, so the error is raised before the copy or a
// listener is touched. A pin added on the output side gives "EventInfo EditorPinAdd false".
void EventInfo::CheckInput(bool input, std::string_view operation) const {
  if (!input) throw value::Error("EventInfo " + std::string(operation) + " false");
}

bool EventInfo::GetBound(std::string_view name, value::Value& out) const {
  if (name == "_inputInfos")
    out = value::Value(_inputInfos);
  else if (name == "_nodeId")
    out = value::Int(_nodeId);
  else if (name == "_eventName" || name == "_nodeName")
    out = value::Value(name == "_eventName" ? _eventName : _nodeName);
  else
    return false;
  return true;
}

// Both names share one branch and become empty for a value that is not text; a node id that is not
// an integer becomes 0.
bool EventInfo::SetBound(std::string_view name, const value::Value& value) {
  if (name == "_inputInfos")
    _inputInfos = TableOr(value);
  else if (name == "_nodeId")
    _nodeId = value.asInteger().value_or(0);
  else if (name == "_eventName" || name == "_nodeName")
    (name == "_eventName" ? _eventName : _nodeName) = TextOr(value);
  else
    return false;
  return true;
}

value::ClassPtr DispatcherInfo::Class() {
  return DefineDeclaration<DispatcherInfo>("DispatcherInfo", {"_inputInfos", "_myName", "_myUid"});
}

std::shared_ptr<DispatcherInfo> DispatcherInfo::Make(const std::shared_ptr<ClassInfo>& owner) {
  auto record = core::ConstructAs<DispatcherInfo>(Class());
  record->SetOwner(owner);
  return record;
}

// Fills the input list alone, through the one-argument CopyParams, and joins the dispatcher's
// listeners last, once name and uid are in place.
void DispatcherInfo::RegisterEventDispatcher(BlueEventDispatcher& dispatcher) {
  CopyParams(*dispatcher.GetInputInfo());
  _myName = dispatcher.GetName();
  _myUid = dispatcher.GetUid();
  dispatcher.AddRefactor(std::static_pointer_cast<DispatcherInfo>(shared_from_this()));
}

bool DispatcherInfo::GetBound(std::string_view name, value::Value& out) const {
  if (name == "_inputInfos")
    out = value::Value(_inputInfos);
  else if (name == "_myName")
    out = value::Value(_myName);
  else if (name == "_myUid")
    out = value::Int(_myUid);
  else
    return false;
  return true;
}

// Follows the same conversions as the other records: a wrong kind of value empties the field, and
// false means the name is unknown here.
bool DispatcherInfo::SetBound(std::string_view name, const value::Value& value) {
  if (name == "_inputInfos")
    _inputInfos = TableOr(value);
  else if (name == "_myName")
    _myName = TextOr(value);
  else if (name == "_myUid")
    _myUid = value.asInteger().value_or(0);
  else
    return false;
  return true;
}

}  // namespace glimmora::blueprint
