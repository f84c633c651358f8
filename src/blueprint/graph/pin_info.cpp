/*
 * Builds, changes and stores the description of one blueprint pin, and lets scripts read and write
 * it by member name. Init fills the record from loose script arguments, and GetBound and SetBound
 * map member names onto the same record. The live type is kept in `info_.rtti`, while
 * `baseRttiName_` and `isArray_` hold the form it is rebuilt from. Init and ChangeRtti derive that
 * pair from the type; _OnDeserialize goes the other way and must run after both members were set.
 */
#include "blueprint/graph/pin_info.h"

#include <memory>
#include <stdexcept>

#include "core/script_class.h"
#include "runtime/runtime.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "core/members/member_register.h"
#include "core/types/script_types.h"
#include "value/bound_value.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

namespace defined = blueprint_defined;

// Stored members, in their stored order.
constexpr std::string_view kStored[] = {"pinType", "argId",        "name",    "tips",    "default",
                                        "abort",   "baseRttiName", "isArray", "delAble", "groupName"};

// Tests whether there is a string, not whether it has content, so an empty string is kept and does
// not become the fallback.
std::string TextOr(const value::Value& value, std::string_view fallback) {
  const std::string* text = value.asString();
  return text ? *text : std::string(fallback);
}

template <class T>
value::Value Optional(const std::optional<T>& value) {
  // This tests presence, not the flag itself: an optional holding false still answers false, and
  // only an unset one reads as absent.
  if (!value) return {};
  if constexpr (std::is_same_v<T, bool>)
    return value::Bool(*value);
  else
    return value::Value(*value);
}

}  // namespace

value::ClassPtr BluePinInfo::Class() {
  return RegisteredOr("BluePinInfo", [](runtime::Runtime& runtime) {
    value::ClassPtr cls =
        core::DefineClass<BluePinInfo>(core::ObjectClass(), "BluePinInfo",
                                       [](BluePinInfo& self, const value::Values& args) { self.Init(args); });
    // The factory captures the registry by reference and each object keeps a plain pointer to it,
    // so the registry must outlive both.
    cls->setFactory([&types = runtime.Get<BlueRtti>()] { return std::make_shared<BluePinInfo>(types); });
    for (std::string_view name : kStored) core::MemberRegister(cls, name);
    core::Describe<BluePinInfo>(*cls).Method("_OnDeserialize",
                                             [](BluePinInfo& self) { self._OnDeserialize(); });
    return cls;
  });
}

std::shared_ptr<BluePinInfo> BluePinInfo::Make(const value::Values& args) {
  return core::ConstructAs<BluePinInfo>(Class(), args);
}

void BluePinInfo::Init(const value::Values& args) {
  // (pinType, argId, rtti, name, tips, defaultValue, delAble, groupName, abort)
  std::optional<std::int64_t> pinType, argId;
  value::Value rtti, name, tips;
  std::optional<bool> delAble;
  std::optional<std::string> group;
  value::Truthy abort;
  // The default value is unpacked straight into the record; the other arguments go through locals
  // because they need a fallback or a conversion first.
  value::Unpack(args, pinType, argId, rtti, name, tips, info_.defaultValue, delAble, group, abort);
  info_.pinType = pinType.value_or(blueprint_defined::PIN_DATA_INPUT);
  info_.argId = argId.value_or(0);
  info_.rtti = rtti.isAbsent() ? value::Value(core::types::ScriptTypes().AnyType) : rtti;
  info_.name = TextOr(name, "unknown");
  info_.tips = TextOr(tips, "unknown tips");
  // Needs the final pin type and rtti, so it follows their fallbacks. With no arguments at all,
  // the pin becomes a data input of AnyType named "unknown", and its default is looked up for
  // AnyType.
  if (info_.pinType == blueprint_defined::PIN_DATA_INPUT && info_.defaultValue.isAbsent())
    info_.defaultValue = BlueUtility::GetDefaultByRtti(info_.rtti);
  info_.delAble = delAble;
  if (group) info_.groupName = *group;
  info_.abort = abort.on;
  baseRttiName_ = GetBaseRttiName();
  isArray_ = GetIsArray();
}

// Both checks come before the first write, so a raise changes nothing. The old default is never
// carried over to the new type: when none is given and the check passes, the default becomes
// absent.
void BluePinInfo::ChangeRtti(const value::Value& rtti, const value::Value& defaultValue) {
  if (rtti.isAbsent()) throw value::Error("BluePinInfo:ChangeRtti rtti is nil");
  if (info_.pinType == blueprint_defined::PIN_DATA_INPUT && defaultValue.isAbsent() &&
      !BlueUtility::GetDefaultByRtti(rtti).isAbsent())
    throw value::Error("BluePinInfo:ChangeRtti default is needed for input");
  info_.rtti = rtti;
  info_.defaultValue = defaultValue;
  baseRttiName_ = GetBaseRttiName();
  isArray_ = GetIsArray();
}

void BluePinInfo::ChangeNameAndHint(std::string name, std::string tips) {
  info_.name = std::move(name);
  info_.tips = std::move(tips);
}

// A type for which AnswerIsArray has no answer counts as not an array.
bool BluePinInfo::GetIsArray() const {
  return AnswerIsArray(info_.rtti).value_or(false);
}

// An object from the default constructor has no registry, so whatever needs the type's name raises
// here, Init and ChangeRtti included.
BlueRtti& BluePinInfo::Types() const {
  if (!types_) throw std::logic_error("BluePinInfo: made without its class record");
  return *types_;
}

// For an array this names the element type, so the name alone is ambiguous: a type T and an array
// of T give the same name, and only the array flag tells them apart.
std::string BluePinInfo::GetBaseRttiName() const {
  return Types().GetRealTypeName(GetIsArray() ? ElementTypeOf(info_.rtti) : info_.rtti);
}

void BluePinInfo::_OnDeserialize() {
  auto [type, arrayType] = Types().GetRtti(value::Value(baseRttiName_), isArray_);
  info_.rtti = isArray_ ? arrayType : type;
}

// `baseRttiName` and `isArray` are worked out from the current type, not read from the fields
// SetBound fills, so between setting them and _OnDeserialize they still describe the old type. An
// unknown name answers false and leaves `out` untouched.
bool BluePinInfo::GetBound(std::string_view name, value::Value& out) const {
  if (name == "pinType")
    out = value::Int(info_.pinType);
  else if (name == "argId")
    out = value::Int(info_.argId);
  else if (name == "rtti")
    out = info_.rtti;
  else if (name == "name")
    out = value::Value(info_.name);
  else if (name == "tips")
    out = value::Value(info_.tips);
  else if (name == "default")
    out = info_.defaultValue;
  else if (name == "abort")
    out = value::Bool(info_.abort);
  else if (name == "baseRttiName")
    out = value::Value(GetBaseRttiName());
  else if (name == "isArray")
    out = value::Bool(GetIsArray());
  else if (name == "delAble")
    out = Optional(info_.delAble);
  else if (name == "groupName")
    out = Optional(info_.groupName);
  else
    return false;
  return true;
}

// Values of the wrong kind do not raise: integers fall back to 0, texts to empty, and a group name
// that is no string clears the group. Setting `baseRttiName` or `isArray` leaves the type as it is
// until _OnDeserialize.
bool BluePinInfo::SetBound(std::string_view name, const value::Value& value) {
  if (name == "pinType")
    info_.pinType = value.asInteger().value_or(0);
  else if (name == "argId")
    info_.argId = value.asInteger().value_or(0);
  else if (name == "rtti")
    info_.rtti = value;
  else if (name == "name")
    info_.name = TextOr(value, "");
  else if (name == "tips")
    info_.tips = TextOr(value, "");
  else if (name == "default")
    info_.defaultValue = value;
  else if (name == "abort")
    info_.abort = value.truthy();
  else if (name == "baseRttiName")
    SetBaseRttiName(TextOr(value, ""));
  else if (name == "isArray")
    SetIsArray(value.truthy());
  else if (name == "delAble")
    info_.delAble = value.asBoolean();
  else if (name == "groupName")
    info_.groupName = value.asString() ? std::optional(*value.asString()) : std::nullopt;
  else
    return false;
  return true;
}

}  // namespace glimmora::blueprint
