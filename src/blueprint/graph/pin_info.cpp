#include "blueprint/graph/pin_info.h"
#include "runtime/runtime.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/defined/bluedefined.h"
#include "blueprint/utility/blue_utility.h"
#include "core/members/member_register.h"
#include "core/types/script_types.h"
#include "core/value/error.h"

namespace glimmora::blueprint {
namespace {

namespace defined = blueprint::defined;

// Stored members, in their stored order.
constexpr std::string_view kStored[] = {"pinType", "argId",        "name",    "tips",    "default",
                                        "abort",   "baseRttiName", "isArray", "delAble", "groupName"};

std::string TextOr(const core::Value& value, std::string_view fallback) {
  const std::string* text = value.asString();
  return text ? *text : std::string(fallback);
}

template <class T>
core::Value Optional(const std::optional<T>& value) {
  if (!value) return {};
  if constexpr (std::is_same_v<T, bool>)
    return core::Bool(*value);
  else
    return core::Value(*value);
}

}  // namespace

core::ClassPtr BluePinInfo::Class() {
  return RegisteredOr("BluePinInfo", [] {
    core::ClassPtr cls =
        core::DefineClass<BluePinInfo>(core::ObjectClass(), "BluePinInfo",
                                       [](BluePinInfo& self, const core::Values& args) { self.Init(args); });
    for (std::string_view name : kStored) core::MemberRegister(cls, name);
    cls->def("_OnDeserialize", [](const core::Values& args) -> core::Values {
      if (auto self = std::dynamic_pointer_cast<BluePinInfo>(core::Arg(args, 0).asTable()))
        self->_OnDeserialize();
      return {};
    });
    return cls;
  });
}

std::shared_ptr<BluePinInfo> BluePinInfo::Make(const core::Values& args) {
  return core::ConstructAs<BluePinInfo>(Class(), args);
}

void BluePinInfo::Init(const core::Values& args) {
  info_.pinType = core::Arg(args, 0).asInteger().value_or(defined::PIN_DATA_INPUT);
  info_.argId = core::Arg(args, 1).asInteger().value_or(0);
  info_.rtti =
      core::Arg(args, 2).isAbsent() ? core::Value(core::types::ScriptTypes().AnyType) : core::Arg(args, 2);
  info_.name = TextOr(core::Arg(args, 3), "unknown");
  info_.tips = TextOr(core::Arg(args, 4), "unknown tips");
  info_.defaultValue = core::Arg(args, 5);
  if (info_.pinType == defined::PIN_DATA_INPUT && info_.defaultValue.isAbsent())
    info_.defaultValue = BlueUtility::GetDefaultByRtti(info_.rtti);
  info_.delAble = core::Arg(args, 6).asBoolean();
  if (const std::string* group = core::Arg(args, 7).asString()) info_.groupName = *group;
  info_.abort = core::Arg(args, 8).truthy();
  baseRttiName_ = GetBaseRttiName();
  isArray_ = GetIsArray();
}

void BluePinInfo::ChangeRtti(const core::Value& rtti, const core::Value& defaultValue) {
  if (rtti.isAbsent()) throw core::Error("BluePinInfo:ChangeRtti rtti is nil");
  if (info_.pinType == defined::PIN_DATA_INPUT && defaultValue.isAbsent() &&
      !BlueUtility::GetDefaultByRtti(rtti).isAbsent())
    throw core::Error("BluePinInfo:ChangeRtti default is needed for input");
  info_.rtti = rtti;
  info_.defaultValue = defaultValue;
  baseRttiName_ = GetBaseRttiName();
  isArray_ = GetIsArray();
}

void BluePinInfo::ChangeNameAndHint(std::string name, std::string tips) {
  info_.name = std::move(name);
  info_.tips = std::move(tips);
}

bool BluePinInfo::GetIsArray() const {
  return AnswerIsArray(info_.rtti).value_or(false);
}

std::string BluePinInfo::GetBaseRttiName() const {
  BlueRtti& registry = runtime::Current().Get<BlueRtti>();
  return registry.GetRealTypeName(GetIsArray() ? ElementTypeOf(info_.rtti) : info_.rtti);
}

void BluePinInfo::_OnDeserialize() {
  auto [type, arrayType] = runtime::Current().Get<BlueRtti>().GetRtti(core::Value(baseRttiName_), isArray_);
  info_.rtti = isArray_ ? arrayType : type;
}

bool BluePinInfo::GetBound(std::string_view name, core::Value& out) const {
  if (name == "pinType")
    out = core::Int(info_.pinType);
  else if (name == "argId")
    out = core::Int(info_.argId);
  else if (name == "rtti")
    out = info_.rtti;
  else if (name == "name")
    out = core::Value(info_.name);
  else if (name == "tips")
    out = core::Value(info_.tips);
  else if (name == "default")
    out = info_.defaultValue;
  else if (name == "abort")
    out = core::Bool(info_.abort);
  else if (name == "baseRttiName")
    out = core::Value(GetBaseRttiName());
  else if (name == "isArray")
    out = core::Bool(GetIsArray());
  else if (name == "delAble")
    out = Optional(info_.delAble);
  else if (name == "groupName")
    out = Optional(info_.groupName);
  else
    return false;
  return true;
}

bool BluePinInfo::SetBound(std::string_view name, const core::Value& value) {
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
