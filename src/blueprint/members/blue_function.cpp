/*
 * Keeps a function graph's identity, parameter lists and listeners, and for a global function its
 * list of resource paths. Edits change the stored data first and tell the listeners afterwards, so
 * a listener that reads the function back finds the new state. The flag created_ holds back rename
 * messages until the function is set up. A function that was read needs _OnDeserialize before
 * AwakeWith, because AwakeWith rebuilds the lookups only once read_ is set. GetBound and SetBound
 * join the C++ fields to member access by name and leave other names to BluePrint.
 */
#include "blueprint/members/blue_function.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/builtin_types.h"
#include "blueprint/core/class_info.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/registered_class.h"
#include "core/behavior/orvel_behavior.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// Class() registers each of these as a member, and GetBound and SetBound have a branch for each. A
// name added here needs both branches too, or its access falls through to BluePrint.
constexpr std::string_view kStored[] = {"startNodeUid", "endNodeUid",   "inputInfoList", "outputInfoList",
                                        "ftnUid",       "dependencies", "isNeedReset",   "funcName"};

// A value that is no table becomes a new empty table, so the lists set through SetBound are never
// null and their length can be read without a check.
value::TablePtr TableOr(const value::Value& value) {
  return value.asTable() ? value.asTable() : value::Table::Make();
}

}  // namespace

value::ClassPtr BlueFunction::Class() {
  return RegisteredOr("BlueFunction", [](runtime::Runtime& runtime) {
    value::ClassPtr cls = core::DefineBehavior<BlueFunction>("BlueFunction", BluePrint::Class());
    // The factory holds the runtime by reference, so it must not make objects after that runtime
    // is gone.
    cls->setFactory([&runtime] { return std::make_shared<BlueFunction>(runtime); });
    for (std::string_view name : kStored) core::MemberRegister(cls, name);
    core::Describe<BlueFunction>(*cls)
        .Method("_OnAwake", [](BlueFunction& self, const value::Value& host) { self.AwakeWith(host); })
        .Method("_OnDeserialize", [](BlueFunction& self) { self._OnDeserialize(); })
        .Method("CompileCode", [](BlueFunction& self) { return self.CompileCode(); })
        .Method("GetErrorMessage",
                [](BlueFunction& self) {
                  // No message is answered as an absent value, which differs from an empty text.
                  return self.GetErrorMessage() ? value::Value(*self.GetErrorMessage()) : value::Value();
                })
        .Method("Run", [](BlueFunction& self) { self.Run(); })
        .Method("Stop", [](BlueFunction& self) { self.Stop(); })
        .Method("Reset", [](BlueFunction& self) { self.Reset(); })
        .Method("GetUid", [](const BlueFunction& self) { return value::Int(self.GetFuncId()); })
        .Method("GetName", [](const BlueFunction& self) { return value::Value(self.GetName()); })
        .Method("GetBlueNodeList", [](BlueFunction& self) { return value::Value(self.GetBlueNodeList()); });
    return cls;
  });
}

// The owner argument alone decides global_, once. It is not worked out later from owner_, so a
// member function whose blueprint has died does not turn into a global one. created_ stays false
// until EditorCreate or _OnDeserialize.
std::shared_ptr<BlueFunction> BlueFunction::Make(const std::shared_ptr<BluePrint>& owner, std::string name,
                                                 std::int64_t uid) {
  auto function = core::ConstructAs<BlueFunction>(Class());
  function->Init();
  function->owner_ = owner;
  function->global_ = owner == nullptr;
  function->funcName = std::move(name);
  function->ftnUid = uid;
  function->_isP = value::Bool(false);
  return function;
}

// Renames notify from here on, in and out of the editor. The class declaration is touched only in
// the editor and only for a living owner; a global function has none and stops at the flag.
void BlueFunction::EditorCreate() {
  created_ = true;
  std::shared_ptr<BluePrint> owner = owner_.lock();
  if (owner && IsEditorMode())
    owner->OwnRuntime().Get<BlueRtti>().AppendBlueFunctionToClassInfo(value::Value(owner),
                                                                      value::Value(shared_from_this()));
}

namespace {

// The values a literal stands for: the elements of a list, else the literal itself.
std::vector<value::Value> UsesOf(const value::Value& literal) {
  std::vector<value::Value> uses;
  // Only a plain table is spread into its elements. A table linked to a class is an object and
  // counts as one value.
  if (value::TablePtr list = literal.asTable(); list && !list->classLink()) {
    for (std::int64_t i = 1; i <= list->length(); ++i)
      if (const value::Value element = list->rawget(i); !element.isAbsent()) uses.push_back(element);
  } else if (!literal.isAbsent()) {
    // An absent literal gives an empty list, so a refresh from nothing to a path only adds, and
    // one from a path to nothing only removes.
    uses.push_back(literal);
  }
  return uses;
}

}  // namespace

// Drops the first match and closes the gap, keeping the order of the rest. Removing a from {a, b,
// a} shifts to {b, a, a}, then clears slot 3 and leaves {b, a}: the second use of a is still
// recorded. A path that is not listed changes nothing.
void BlueFunction::RemoveDependency(const value::Value& path) {
  const std::int64_t count = dependencies->length();
  for (std::int64_t i = 1; i <= count; ++i) {
    if (dependencies->rawget(i) != path) continue;
    for (std::int64_t j = i; j < count; ++j) dependencies->rawset(j, dependencies->rawget(j + 1));
    dependencies->rawset(count, value::Value());
    return;
  }
}

// Each entry of `paths` gives up one use, so a path named twice here loses two entries.
void BlueFunction::_RemoveInputDependency(const std::vector<std::string>& paths) {
  if (!global_) return;
  for (const std::string& path : paths) RemoveDependency(value::Value(path));
}

// Old uses go before new ones come in. With {a, b}, replacing a by a gives {b, a}: the number of
// uses stays right, though the order changes.
void BlueFunction::RefreshDependencyResource(const value::Value& oldLiteral, const value::Value& newLiteral) {
  if (!global_) return;
  for (const value::Value& path : UsesOf(oldLiteral)) RemoveDependency(path);
  for (const value::Value& path : UsesOf(newLiteral)) dependencies->push(path);
}

// The host is stored under both names before the later steps, so they run with it in place. A
// function that was made rather than read stops after that.
void BlueFunction::AwakeWith(const value::Value& host) {
  rawset("Node", host);
  rawset(blueprint_defined::THIS, host);
  if (!read_) return;
  OnDeserializeDone();
  _SaveRefNodeStatus();
}

// Links each parameter back to this function. The object must already be held by a shared pointer
// for shared_from_this. The cast goes down to BlueFunction first because ParamOwner is a separate
// base that the graph's pointer type cannot reach directly.
void BlueFunction::_OnDeserialize() {
  for (const value::TablePtr& list : {inputInfoList, outputInfoList})
    for (std::int64_t i = 1; i <= list->length(); ++i)
      if (BlueFunctionPinInfoPtr info = ParamAt(*list, i))
        info->SetOwner(
            std::static_pointer_cast<ParamOwner>(std::static_pointer_cast<BlueFunction>(shared_from_this())));
  created_ = true;
  read_ = true;
}

// The old name is kept for the listeners, which get both. There is no comparison, so setting the
// same name again also notifies a created function.
void BlueFunction::SetName(std::string name) {
  std::string old = std::exchange(funcName, std::move(name));
  if (!created_) return;
  listeners_.Tell([&](ParamListener& listener) { listener.NameChanged(old, funcName); });
}

std::int64_t BlueFunction::AddBlueFunctionInfo(bool input) {
  value::TablePtr& list = input ? inputInfoList : outputInfoList;
  const std::int64_t position = list->length() + 1;
  BlueFunctionPinInfoPtr info = BlueFunctionPinInfo::Make(MathsType("vector3"), false);
  info->EditorCreate(input, (input ? "input" : "output") + std::to_string(position), "No Tips", _NextID());
  info->SetOwner(
      std::static_pointer_cast<ParamOwner>(std::static_pointer_cast<BlueFunction>(shared_from_this())));
  // Stored before the listeners hear of it, so they can already find the parameter at its
  // position.
  list->rawset(position, value::Value(info));
  listeners_.Tell([&](ParamListener& listener) { listener.EditorPinAdd(input, info); });
  return position;
}

// The lookup comes first: a position without a parameter is logged and leaves list and listeners
// alone. The local pointer keeps the removed parameter alive for the caller, and listeners receive
// the position it had before the removal.
BlueFunctionPinInfoPtr BlueFunction::DeleteBlueFunctionInfo(bool input, std::int64_t position) {
  value::TablePtr& list = input ? inputInfoList : outputInfoList;
  BlueFunctionPinInfoPtr info = ParamAt(*list, position);
  if (!info) {
    core::ERROR("BlueFunction:DeleteBlueFunctionInfo no parameter at " + std::to_string(position));
    return nullptr;
  }
  RemoveListEntry(*list, position);
  listeners_.Tell([&](ParamListener& listener) { listener.EditorPinDelete(input, position); });
  return info;
}

void BlueFunction::ChangeInfo(BlueFunctionPinInfo& info, std::int64_t property, const value::Value& value,
                              bool input) {
  // Positions start at 1, so 0 means the parameter is not in this list, and its change is then
  // told to nobody.
  const std::int64_t position = PositionOf(*(input ? inputInfoList : outputInfoList), info);
  if (position == 0) return;
  listeners_.Tell([&](ParamListener& listener) { listener.InfoChange(position, property, value, input); });
}

bool BlueFunction::AddRefactor(const std::shared_ptr<ParamListener>& listener) {
  if (!listener) return false;
  if (IsEditorMode()) {
    for (const std::shared_ptr<ParamListener>& held : listeners_.Live())
      if (held == listener) {
        core::ERROR("BlueFunction:AddRefactor duplicate " + funcName);
        return false;
      }
  }
  listeners_.Add(listener);
  return true;
}

// Listeners are dropped without being told, unlike in ToBeDeletedEd. EnterNextSceneEd brings back
// only the host, so listeners have to register again through AddRefactor.
void BlueFunction::LeaveCurrentSceneEd() {
  if (!IsEditorMode()) return;
  listeners_ = ParamListeners();
  rawset("Node", value::Value());
  rawset(blueprint_defined::THIS, value::Value());
}

void BlueFunction::EnterNextSceneEd(const value::Value& host) {
  if (!IsEditorMode()) return;
  rawset("Node", host);
  rawset(blueprint_defined::THIS, host);
}

// The uids are kept because compiling and calling find the entry and exit by them. When a node
// cannot be added, its uid keeps the value it had.
void BlueFunction::SetupPresetNode() {
  if (BlueNodePtr input = AddBluePrintNode(value::Value(kFuncInputNodePath), 50, 50))
    startNodeUid = input->uid;
  if (BlueNodePtr output = AddBluePrintNode(value::Value(kFuncOutputNodePath), 200, 200))
    endNodeUid = output->uid;
}

void BlueFunction::ToBeDeletedEd() {
  if (!IsEditorMode()) return;
  // Its class declaration's record (a FuncInfo) is among the listeners and leaves the class itself.
  listeners_.Tell([](ParamListener& listener) { listener.ToBeDeletedEd(); });
  // Emptied only after the telling, since this list is what reaches the listeners.
  listeners_ = ParamListeners();
}

// The lists are handed out as the tables themselves, so a change made through the answer changes
// the function.
bool BlueFunction::GetBound(std::string_view name, value::Value& out) const {
  if (name == "startNodeUid" || name == "endNodeUid" || name == "ftnUid")
    out = value::Int(name == "startNodeUid" ? startNodeUid : name == "endNodeUid" ? endNodeUid : ftnUid);
  else if (name == "inputInfoList" || name == "outputInfoList" || name == "dependencies")
    out = value::Value(name == "inputInfoList"    ? inputInfoList
                       : name == "outputInfoList" ? outputInfoList
                                                  : dependencies);
  else if (name == "isNeedReset")
    out = value::Bool(isNeedReset);
  else if (name == "funcName")
    out = value::Value(funcName);
  else
    return BluePrint::GetBound(name, out);
  return true;
}

// A value of the wrong kind falls back instead of failing: a uid becomes 0, a list a new empty
// table, a name an empty text. The name goes through SetName, so a created function tells its
// listeners. Parameters in a newly set list get their owner only in _OnDeserialize.
bool BlueFunction::SetBound(std::string_view name, const value::Value& value) {
  if (name == "startNodeUid" || name == "endNodeUid" || name == "ftnUid")
    (name == "startNodeUid" ? startNodeUid
     : name == "endNodeUid" ? endNodeUid
                            : ftnUid) = value.asInteger().value_or(0);
  else if (name == "inputInfoList" || name == "outputInfoList" || name == "dependencies")
    (name == "inputInfoList"    ? inputInfoList
     : name == "outputInfoList" ? outputInfoList
                                : dependencies) = TableOr(value);
  else if (name == "isNeedReset")
    isNeedReset = value.truthy();
  else if (name == "funcName")
    SetName(value.asString() ? *value.asString() : std::string());
  else
    return BluePrint::SetBound(name, value);
  return true;
}

}  // namespace glimmora::blueprint
