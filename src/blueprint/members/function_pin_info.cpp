#include "blueprint/members/function_pin_info.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/builtin_types.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_defined/bluedefined.h"
#include "core/members/member_register.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

constexpr std::string_view kStored[] = {"name", "tips", "baseRttiName", "isArray", "default_value", "argUid"};

std::string TextOr(const value::Value& value) {
  const std::string* text = value.asString();
  return text ? *text : std::string();
}

BlueRtti& Registry() {
  return runtime::Current().Get<BlueRtti>();
}

}  // namespace

value::ClassPtr BlueFunctionPinInfo::Class() {
  return RegisteredOr("BlueFunctionPinInfo", [] {
    value::ClassPtr cls = core::DefineClass<BlueFunctionPinInfo>(
        core::ObjectClass(), "BlueFunctionPinInfo",
        [](BlueFunctionPinInfo& self, const value::Values& args) { self.Init(args); });
    for (std::string_view name : kStored) core::MemberRegister(cls, name);
    cls->def("GetRtti", [](const value::Values& args) -> value::Values {
      auto self = std::dynamic_pointer_cast<BlueFunctionPinInfo>(value::Arg(args, 0).asTable());
      return {self ? self->GetRtti() : value::Value()};
    });
    cls->def("_OnDeserialize", [](const value::Values& args) -> value::Values {
      if (auto self = std::dynamic_pointer_cast<BlueFunctionPinInfo>(value::Arg(args, 0).asTable()))
        self->_OnDeserialize();
      return {};
    });
    return cls;
  });
}

std::shared_ptr<BlueFunctionPinInfo> BlueFunctionPinInfo::Make(const value::Value& type, bool isArray) {
  return core::ConstructAs<BlueFunctionPinInfo>(Class(), {type, value::Bool(isArray)});
}

std::shared_ptr<BlueFunctionPinInfo> BlueFunctionPinInfo::MakeNewParam(std::int64_t position,
                                                                       std::int64_t argUid) {
  auto info = Make(MathsType("vector3"), false);
  info->EditorCreate(true, "New Param " + std::to_string(position), "No Tips", argUid);
  return info;
}

void BlueFunctionPinInfo::Init(const value::Values& args) {
  const value::Value& type = value::Arg(args, 0);
  if (type.isAbsent()) return;  // read from a bundle: the stored members follow
  if (type.isString()) {
    auto [element, array] = Registry().GetRtti(type, value::Arg(args, 1).truthy());
    SetType(value::Arg(args, 1).truthy() ? array : element, value::Arg(args, 1).truthy());
  } else {
    SetType(type, value::Arg(args, 1).truthy());
  }
  default_ = Registry().GetDefault(rtti_);
}

void BlueFunctionPinInfo::SetType(const value::Value& type, bool isArray) {
  rtti_ = type;
  isArray_ = isArray || AnswerIsArray(type).value_or(false);
  baseRttiName_ = Registry().GetRealTypeName(isArray_ ? ElementTypeOf(type) : type);
}

void BlueFunctionPinInfo::EditorCreate(bool input, std::string name, std::string tips, std::int64_t argUid) {
  input_ = input;
  name_ = std::move(name);
  tips_ = std::move(tips);
  argUid_ = argUid;
  complete_ = true;
}

void BlueFunctionPinInfo::_OnDeserialize() {
  auto [element, array] = Registry().GetRtti(value::Value(baseRttiName_), isArray_);
  rtti_ = isArray_ ? array : element;
  complete_ = true;
}

void BlueFunctionPinInfo::Tell(std::int64_t property, const value::Value& value) {
  if (std::shared_ptr<ParamOwner> owner = owner_.lock()) owner->ChangeInfo(*this, property, value, input_);
}

void BlueFunctionPinInfo::ChangeName(std::string name) {
  name_ = std::move(name);
  Tell(blueprint_defined::FuncInfoProp::Name, value::Value(name_));
}

void BlueFunctionPinInfo::ChangeRtti(const value::Value& type, bool isArray) {
  SetType(type, isArray);
  default_ = Registry().GetDefault(rtti_);
  Tell(blueprint_defined::FuncInfoProp::BaseType, rtti_);
}

void BlueFunctionPinInfo::ChangeDefault(value::Value value) {
  default_ = std::move(value);
  Tell(blueprint_defined::FuncInfoProp::Value, default_);
}

bool BlueFunctionPinInfo::GetBound(std::string_view name, value::Value& out) const {
  if (name == "name")
    out = value::Value(name_);
  else if (name == "tips")
    out = value::Value(tips_);
  else if (name == "baseRttiName")
    out = value::Value(baseRttiName_);
  else if (name == "isArray")
    out = value::Bool(isArray_);
  else if (name == "default_value")
    out = default_;
  else if (name == "argUid")
    out = value::Int(argUid_);
  else if (name == "rtti")
    out = rtti_;
  else
    return false;
  return true;
}

bool BlueFunctionPinInfo::SetBound(std::string_view name, const value::Value& value) {
  if (name == "name")
    name_ = TextOr(value);
  else if (name == "tips")
    tips_ = TextOr(value);
  else if (name == "baseRttiName")
    baseRttiName_ = TextOr(value);
  else if (name == "isArray")
    isArray_ = value.truthy();
  else if (name == "default_value")
    default_ = value;
  else if (name == "argUid")
    argUid_ = value.asInteger().value_or(0);
  else if (name == "rtti")
    rtti_ = value;
  else
    return false;
  return true;
}

void ParamListeners::Remove(const std::shared_ptr<ParamListener>& listener) {
  std::erase_if(held_, [&](const std::weak_ptr<ParamListener>& held) { return held.lock() == listener; });
}

std::vector<std::shared_ptr<ParamListener>> ParamListeners::Live() const {
  std::vector<std::shared_ptr<ParamListener>> live;
  for (const std::weak_ptr<ParamListener>& held : held_)
    if (std::shared_ptr<ParamListener> listener = held.lock()) live.push_back(listener);
  return live;
}

BlueFunctionPinInfoPtr ParamAt(const value::Table& list, std::int64_t position) {
  return std::dynamic_pointer_cast<BlueFunctionPinInfo>(list.rawget(position).asTable());
}

std::int64_t PositionOf(const value::Table& list, const BlueFunctionPinInfo& info) {
  for (std::int64_t i = 1; i <= list.length(); ++i)
    if (list.rawget(i).tablePointer() == &info) return i;
  return 0;
}

void RemoveListEntry(value::Table& list, std::int64_t position) {
  const std::int64_t n = list.length();
  if (position < 1 || position > n) return;
  for (std::int64_t i = position; i < n; ++i) list.rawset(i, list.rawget(i + 1));
  list.rawset(n, value::Value());
}

}  // namespace glimmora::blueprint
