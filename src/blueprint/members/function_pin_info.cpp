/*
 * Holds one parameter's declaration and keeps its type, default and default descriptor in step.
 * The type name and the array flag decide the rest: _RedefineDefault resolves them in the type
 * registry, then sets the default and its descriptor. The setters change the state first and then
 * report to the owner through Tell, which stays silent until EditorCreate or _OnDeserialize marks
 * the parameter complete. Script reads and writes come in through GetBound and SetBound, and
 * writes use the same setters. The helpers at the end serve the listeners and the 1-based
 * parameter lists.
 */
#include "blueprint/members/function_pin_info.h"

#include <memory>
#include <stdexcept>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/builtin_types.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"

namespace glimmora::blueprint {
namespace {

constexpr std::string_view kDefault = "default_value";

// A value that is no string reads as empty text.
std::string TextOr(const value::Value& value) {
  const std::string* text = value.asString();
  return text ? *text : std::string();
}

// Makes a new descriptor on each call; _RedefineDefault writes a key name into its descriptor, so
// each parameter needs one of its own.
value::Value Descriptor(const value::ClassPtr& cls, const value::Values& args = {}) {
  return value::Value(core::Construct(cls, args));
}

bool IsClassType(const value::Value& type) {
  return !core::types::CallIfAnswers(type, "GetClassId").isAbsent();
}

// Copies entries 1 to the list's length, one level deep. A value that is no table gives an empty
// list.
value::TablePtr CopyOfList(const value::Value& list) {
  value::TablePtr copy = value::Table::Make();
  if (const value::Table* source = list.tablePointer())
    for (std::int64_t i = 1; i <= source->length(); ++i) copy->rawset(i, source->rawget(i));
  return copy;
}

// The stored members in order, with the descriptor each is read and written through.
void RegisterStoredMembers(const value::ClassPtr& cls, BlueRtti& types) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  // The choices are asked from the registry when the function is called, not fixed at
  // registration.
  value::FunctionPtr choices = value::MakeFunction("GetComboData", [&types](const value::Values&) {
    return value::Values{value::Value(types.GetComboData())};
  });
  core::MemberRegister(cls, "name", Descriptor(c.StringType));
  core::MemberRegister(cls, "base_rtti_name", Descriptor(c.ComboType, {value::Value(choices)}));
  core::MemberRegister(cls, "is_array", Descriptor(c.BoolType));
  // Registered without a descriptor, because the right one depends on each parameter's type;
  // _RedefineDefault puts it into the parameter's own table.
  core::MemberRegister(cls, kDefault);
  core::MemberRegister(cls, "is_ref", {}, value::Value("none"));
  core::MemberRegister(cls, "argUid", {}, value::Value("none"));
  core::MemberRegister(cls, "tips");
  core::MemberRegister(cls, "isInput");
}

// SetOwner is bound to the overload that takes a script value, since a script can pass something
// that is no parameter owner.
void DefineMethods(const value::ClassPtr& cls) {
  core::Describe<BlueFunctionPinInfo>(*cls)
      .Method("GetRtti", [](const BlueFunctionPinInfo& self) { return self.GetRtti(); })
      .Method("GetName", [](const BlueFunctionPinInfo& self) { return value::Value(self.GetName()); })
      .Method("GetTips", [](const BlueFunctionPinInfo& self) { return value::Value(self.GetTips()); })
      .Method("GetDefault", [](const BlueFunctionPinInfo& self) { return self.GetDefault(); })
      .Method("_OnDeserialize", [](BlueFunctionPinInfo& self) { self._OnDeserialize(); })
      .Method("SetOwner",
              [](BlueFunctionPinInfo& self, const value::Value& owner) { return self.SetOwner(owner); });
}

}  // namespace

value::ClassPtr BlueFunctionPinInfo::Class() {
  return RegisteredOr("BlueFunctionPinInfo", [](runtime::Runtime& runtime) {
    BlueRtti& types = runtime.Get<BlueRtti>();
    value::ClassPtr cls = core::DefineClass<BlueFunctionPinInfo>(
        core::ObjectClass(), "BlueFunctionPinInfo",
        [](BlueFunctionPinInfo& self, const value::Values& args) { self.Init(args); });
    // The factory is what gives an instance its registry. One made with the default constructor
    // has none, and its first need of a type throws in Types().
    cls->setFactory([&types] { return std::make_shared<BlueFunctionPinInfo>(types); });
    RegisterStoredMembers(cls, types);
    DefineMethods(cls);
    return cls;
  });
}

BlueRtti& BlueFunctionPinInfo::Types() const {
  if (!types_) throw std::logic_error("BlueFunctionPinInfo: made without its class record");
  return *types_;
}

// Goes through the class record rather than make_shared, so that the factory supplies the registry
// and Init runs.
std::shared_ptr<BlueFunctionPinInfo> BlueFunctionPinInfo::Make(const value::Value& type, bool isArray) {
  return core::ConstructAs<BlueFunctionPinInfo>(Class(), {type, value::Bool(isArray)});
}

// The type is resolved before EditorCreate marks the parameter complete, so making it sends no
// notice. Position 3 gives the name "New Param 3".
std::shared_ptr<BlueFunctionPinInfo> BlueFunctionPinInfo::MakeNewParam(std::int64_t position,
                                                                       std::int64_t argUid) {
  auto info = Make(MathsType("vector3"), false);
  info->EditorCreate(true, "New Param " + std::to_string(position), "No Tips", argUid);
  return info;
}

void BlueFunctionPinInfo::Init(const value::Values& args) {
  // The class's descriptors are copied into a table of the instance before anything else.
  // _RedefineDefault writes the default's descriptor into that table; without the copy it would
  // change the descriptor for the whole class.
  value::TablePtr own = value::Table::Make();
  if (const value::Table* infos = Class()->get("__typeinfos").tablePointer())
    for (const auto& [key, descriptor] : *infos) own->rawset(key, descriptor);
  rawset("__typeinfos", value::Value(own));
  value::Value type;  // (type, isArray)
  value::Truthy isArray;
  value::Unpack(args, type, isArray);
  if (type.isAbsent()) return;  // read from a bundle without a stored type: the members follow
  const bool array = isArray.on;
  // A string is taken as the registry key as it stands, with the flag as given. A type record is
  // reduced to its element's name.
  if (type.isString()) {
    baseRttiName_ = *type.asString();
    isArray_ = array;
  } else {
    // A type that is itself an array turns the flag on even when the caller passed false, and its
    // element type gives the name. An element type passed with true keeps its own name and becomes
    // an array of it.
    isArray_ = array || AnswerIsArray(type).value_or(false);
    baseRttiName_ =
        Types().GetRealTypeName(isArray_ && AnswerIsArray(type).value_or(false) ? ElementTypeOf(type) : type);
  }
  _RedefineDefault();
}

// The array test comes first: an array of a class type still has a default, the empty list. Single
// class types and reference types have none.
bool BlueFunctionPinInfo::DefaultIsAbsent() const {
  if (isArray_) return false;
  if (IsClassType(baseRtti_)) return true;
  return Types().GetTypeInfo(baseRtti_) == value::Value(core::types::ScriptTypes().ReferenceType);
}

// Arrays and absent defaults use the plain base descriptor. Other types use the descriptor class
// the registry holds for them; if there is none, the absent result makes _RedefineDefault fail.
value::Value BlueFunctionPinInfo::MakeDefaultDescriptor() const {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  if (isArray_ || DefaultIsAbsent()) return Descriptor(c.BaseType);
  if (value::ClassPtr cls = Types().GetTypeInfo(baseRtti_).asClass()) return Descriptor(cls);
  return {};
}

// An unknown type name is found out before any member is changed. An array always gets a new empty
// list as its default, so switching to an array drops the single value.
bool BlueFunctionPinInfo::_RedefineDefault() {
  auto [element, array] = Types().GetRtti(value::Value(baseRttiName_), isArray_);
  if (element.isAbsent()) return false;  // logged by the registry
  baseRtti_ = element;
  if (isArray_) {
    default_ = value::Value(value::Table::Make());
    rtti_ = array;
  } else {
    // Before completion, a default that is already set is kept, so a stored value survives while
    // the members are read. Once complete, a change of type replaces it with the new type's
    // default, since the old value belonged to another type.
    if (DefaultIsAbsent())
      default_ = value::Value();
    else if (created_ || default_.isAbsent())
      default_ = Types().GetDefault(element);
    rtti_ = element;
  }
  // A failure here comes after the type and the default were already replaced, which is why the
  // setters put back the old name or flag and resolve again.
  const value::Value descriptor = MakeDefaultDescriptor();
  if (descriptor.isAbsent()) {
    core::ERROR("[BlueVariableInfo] Not support " + baseRttiName_);
    return false;
  }
  // The descriptor must know the member it serves before it goes into the parameter's own table.
  core::types::SetKeyname(descriptor, kDefault);
  if (value::TablePtr own = get("__typeinfos").asTable()) own->rawset(kDefault, descriptor);
  return true;
}

// Writes the members directly instead of through the setters, and sets `created_` last, so
// creation reports nothing to an owner. A refusal leaves the parameter as it was.
bool BlueFunctionPinInfo::EditorCreate(bool input, std::optional<std::string> name,
                                       std::optional<std::string> tips, std::optional<std::int64_t> argUid) {
  if (!argUid) {
    core::ERROR("argUid is nil");
    return false;
  }
  argUid_ = *argUid;
  input_ = input;
  name_ = name.value_or("NotValid");
  tips_ = tips.value_or("N/A");
  isRef_ = false;
  created_ = true;
  return true;
}

void BlueFunctionPinInfo::_OnDeserialize() {
  created_ = true;
}

// A refused owner leaves the earlier one in place. The owner is held weakly, so a parameter does
// not keep alive the owner whose list it is in.
bool BlueFunctionPinInfo::SetOwner(const value::Value& owner) {
  auto held = std::dynamic_pointer_cast<ParamOwner>(owner.asTable());
  if (!held) {
    core::ERROR("Owner should implement interface ChangeInfo");
    return false;
  }
  owner_ = held;
  return true;
}

// An owner that has gone is passed over silently. `input_` tells the owner which of its lists the
// parameter belongs to.
void BlueFunctionPinInfo::Tell(std::int64_t property, const value::Value& value) {
  if (!created_) return;
  if (std::shared_ptr<ParamOwner> owner = owner_.lock()) owner->ChangeInfo(*this, property, value, input_);
}

// Choosing the current type again succeeds without a notice and keeps the default.
bool BlueFunctionPinInfo::_SetCombo(const std::string& typeName) {
  core::LOG("[BlueFunctionPinInfo] SetCombo " + baseRttiName_ + "->" + typeName);
  if (typeName == baseRttiName_) return true;
  std::string previous = std::exchange(baseRttiName_, typeName);
  if (!_RedefineDefault()) {
    // The failed attempt may have changed the type already, so the old name is resolved again, not
    // just put back.
    baseRttiName_ = std::move(previous);
    _RedefineDefault();
    return false;
  }
  // The notice carries the whole type, which for an array parameter is the array type and not its
  // element.
  Tell(blueprint_defined::FuncInfoProp::BaseType, rtti_);
  return true;
}

// The flag is part of the type, so a change is reported under the same property as a new base
// type.
bool BlueFunctionPinInfo::_SetIsArray(bool isArray) {
  if (isArray == isArray_) return true;
  isArray_ = isArray;
  if (!_RedefineDefault()) {
    isArray_ = !isArray;
    _RedefineDefault();
    return false;
  }
  Tell(blueprint_defined::FuncInfoProp::BaseType, rtti_);
  return true;
}

// The name and the flag are both set before the type is resolved once. Going from a single vector3
// to an array of another type therefore never shows the owner a single value of that other type in
// between.
void BlueFunctionPinInfo::ChangeRtti(const value::Value& type, bool isArray) {
  const bool array = isArray || AnswerIsArray(type).value_or(false);
  std::string name =
      Types().GetRealTypeName(array && AnswerIsArray(type).value_or(false) ? ElementTypeOf(type) : type);
  if (name == baseRttiName_ && array == isArray_) return;
  std::string previousName = std::exchange(baseRttiName_, std::move(name));
  const bool previousArray = std::exchange(isArray_, array);
  if (!_RedefineDefault()) {
    baseRttiName_ = std::move(previousName);
    isArray_ = previousArray;
    _RedefineDefault();
    return;
  }
  Tell(blueprint_defined::FuncInfoProp::BaseType, rtti_);
}

// There is no test for an equal name, so setting the same name again sends a notice too. An owner
// that sets the name from within ChangeInfo comes back here.
void BlueFunctionPinInfo::_SetName(std::string name) {
  name_ = std::move(name);
  Tell(blueprint_defined::FuncInfoProp::Name, value::Value(name_));
}

void BlueFunctionPinInfo::_SetDefault(value::Value value) {
  default_ = std::move(value);
  Tell(blueprint_defined::FuncInfoProp::Value, default_);
}

// Stores a copy, so later changes to the caller's list do not reach the default.
void BlueFunctionPinInfo::_SetDefaultArray(const value::Value& list) {
  default_ = value::Value(CopyOfList(list));
}

// The caller gets a list of its own; edits to it take effect only when it is written back through
// _SetDefaultArray.
value::Value BlueFunctionPinInfo::_GetDefaultArray() const {
  return value::Value(CopyOfList(default_));
}

// The direction is hidden for both kinds of parameter; the default is hidden here only.
bool BlueFunctionPinInfo::OutputFilterFtn(const value::Value&, std::string_view member, const value::Value&) {
  return member != kDefault && member != "isInput";
}

bool BlueFunctionPinInfo::InputFilterFtn(const value::Value&, std::string_view member, const value::Value&) {
  return member != "isInput";
}

// Two members answer to two spellings each. `rtti` and `base_rtti` can be read here but have no
// branch in SetBound, because they follow from the name and the flag.
bool BlueFunctionPinInfo::GetBound(std::string_view name, value::Value& out) const {
  if (name == "name")
    out = value::Value(name_);
  else if (name == "tips")
    out = value::Value(tips_);
  else if (name == "base_rtti_name" || name == "baseRttiName")
    out = value::Value(baseRttiName_);
  else if (name == "is_array" || name == "isArray")
    out = value::Bool(isArray_);
  else if (name == kDefault)
    out = isArray_ ? _GetDefaultArray() : default_;
  else if (name == "is_ref")
    out = value::Bool(isRef_);
  else if (name == "argUid")
    out = value::Int(argUid_);
  else if (name == "isInput")
    out = value::Bool(input_);
  else if (name == "rtti")
    out = rtti_;
  else if (name == "base_rtti")
    out = baseRtti_;
  else
    return false;
  return true;
}

// A refused type returns false, just as an unknown member name does. The array flag decides how
// default_value is stored, so the type members have to be written before it. Changing the tips
// sends no notice, and an argUid that is no integer becomes 0.
bool BlueFunctionPinInfo::SetBound(std::string_view name, const value::Value& value) {
  if (name == "name")
    _SetName(TextOr(value));
  else if (name == "tips")
    tips_ = TextOr(value);
  else if (name == "base_rtti_name" || name == "baseRttiName")
    return _SetCombo(TextOr(value));
  else if (name == "is_array" || name == "isArray")
    return _SetIsArray(value.truthy());
  else if (name == kDefault)
    isArray_ ? _SetDefaultArray(value) : _SetDefault(value);
  else if (name == "is_ref")
    isRef_ = false;  // parameters are never passed by reference
  else if (name == "argUid")
    argUid_ = value.asInteger().value_or(0);
  else if (name == "isInput")
    input_ = value.truthy();
  else
    return false;
  return true;
}

// Drops every entry for the listener, also when it was added more than once.
void ParamListeners::Remove(const std::shared_ptr<ParamListener>& listener) {
  std::erase_if(held_, [&](const std::weak_ptr<ParamListener>& held) { return held.lock() == listener; });
}

// The strong pointers keep each listener alive while Tell calls it. As the result is a separate
// list, a listener may add or remove others during a call; one removed midway is still called in
// that round.
std::vector<std::shared_ptr<ParamListener>> ParamListeners::Live() const {
  std::vector<std::shared_ptr<ParamListener>> live;
  for (const std::weak_ptr<ParamListener>& held : held_)
    if (std::shared_ptr<ParamListener> listener = held.lock()) live.push_back(listener);
  return live;
}

// An entry that is something other than a parameter also gives none.
BlueFunctionPinInfoPtr ParamAt(const value::Table& list, std::int64_t position) {
  return std::dynamic_pointer_cast<BlueFunctionPinInfo>(list.rawget(position).asTable());
}

// Compares by identity, so another parameter with the same name and type does not match.
std::int64_t PositionOf(const value::Table& list, const BlueFunctionPinInfo& info) {
  for (std::int64_t i = 1; i <= list.length(); ++i)
    if (list.rawget(i).tablePointer() == &info) return i;
  return 0;
}

// Moves the entries within the same table, so holders of the list see the change. With four
// entries, removing 2 moves 3 and 4 to places 2 and 3, and place 4 is then emptied so that the
// last entry does not appear twice. A position outside the list changes nothing.
void RemoveListEntry(value::Table& list, std::int64_t position) {
  const std::int64_t n = list.length();
  if (position < 1 || position > n) return;
  for (std::int64_t i = position; i < n; ++i) list.rawset(i, list.rawget(i + 1));
  list.rawset(n, value::Value());
}

}  // namespace glimmora::blueprint
