/*
 * Fills, retypes and exposes the record of one parameter. A record is constructed through its
 * class record, whose factory hands it the type registry that ChangeRtti later consults. From then
 * on the type fields move together: the full type decides whether it is an array, and that decides
 * the element type and its name. Scripts and stored data reach the same fields by name through
 * GetBound and SetBound.
 */
#include "blueprint/members/arg_info.h"

#include <memory>
#include <stdexcept>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/members/function_pin_info.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// These ten names are the ones GetBound and SetBound branch on; a field added here needs a branch
// in both, or access by its name is refused.
constexpr std::string_view kStored[] = {"name",         "tips",     "isInput", "isRef",        "isArray",
                                        "baseRttiName", "baseRtti", "rtti",    "defaultValue", "argUid"};

// Captures a pointer to the member, not its value, so the script getter reads whatever the field
// holds at the time of the call.
template <class Field>
void DefineGetter(value::ClassRecord& cls, const char* name, Field field) {
  core::Describe<ArgInfo>(cls).Method(name,
                                      [field](const ArgInfo& self) { return value::Value(self.*field); });
}

// Anything that is not text becomes the empty string.
std::string TextOr(const value::Value& value) {
  return value.asString() ? *value.asString() : std::string();
}

}  // namespace

value::ClassPtr ArgInfo::Class() {
  return RegisteredOr("ArgInfo", [](runtime::Runtime& runtime) {
    value::ClassPtr cls = core::DefineClass<ArgInfo>(core::ObjectClass(), "ArgInfo");
    // The factory captures the registry by reference, so the runtime that owns it must outlive the
    // class record and the parameters made from it.
    cls->setFactory([&types = runtime.Get<BlueRtti>()] { return std::make_shared<ArgInfo>(types); });
    for (std::string_view name : kStored) core::MemberRegister(cls, name);
    DefineGetter(*cls, "GetRtti", &ArgInfo::rtti);
    DefineGetter(*cls, "GetDefault", &ArgInfo::defaultValue);
    DefineGetter(*cls, "GetName", &ArgInfo::name);
    DefineGetter(*cls, "GetTips", &ArgInfo::tips);
    return cls;
  });
}

BlueRtti& ArgInfo::Types() const {
  // A default-constructed ArgInfo has no registry; failing here gives a clear error in place of a
  // null dereference.
  if (!types_) throw std::logic_error("ArgInfo: made without its class record");
  return *types_;
}

std::shared_ptr<ArgInfo> ArgInfo::Make() {
  return core::ConstructAs<ArgInfo>(Class());
}

std::shared_ptr<ArgInfo> ArgInfo::From(const BlueFunctionPinInfo& declaration) {
  auto arg = Make();
  arg->RegisterBlueFunPinInfo(declaration);
  return arg;
}

// Overwrites the fields the declaration supplies and leaves isRef as it was, which is false on a
// new object.
void ArgInfo::RegisterBlueFunPinInfo(const BlueFunctionPinInfo& declaration) {
  name = declaration.GetName();
  tips = declaration.GetTips();
  isInput = declaration.IsInput();
  isArray = declaration.IsArray();
  rtti = declaration.GetRtti();
  // Needs isArray and rtti from the lines above. For an array of numbers rtti stays the array type
  // and baseRtti becomes the number type; for a plain number both are the same.
  baseRtti = isArray ? ElementTypeOf(rtti) : rtti;
  baseRttiName = declaration.GetBaseRttiName();
  defaultValue = declaration.GetDefault();
  argUid = declaration.GetArgUid();
}

void ArgInfo::ChangeRtti(const value::Value& type, value::Value defaultOfType) {
  // Both checks throw before the first assignment, so a refused change leaves the old type and
  // default in place.
  if (type.isAbsent()) throw value::Error("ArgInfo:ChangeRtti rtti is nil");
  // Only types without a default of their own (scene-object references, blueprint classes) may leave
  // an input without one.
  if (isInput && defaultOfType.isAbsent() && !Types().GetDefault(type).isAbsent())
    throw value::Error("assertion failed! ArgInfo:ChangeRtti default is needed for input");
  rtti = type;
  // A type that gives no answer about being an array counts as not being one.
  isArray = AnswerIsArray(type).value_or(false);
  baseRtti = isArray ? ElementTypeOf(type) : type;
  // Named after the element type, not the array, so it has to follow the baseRtti assignment.
  baseRttiName = Types().GetRealTypeName(baseRtti);
  defaultValue = std::move(defaultOfType);
}

// Answers false for a name it does not know and leaves out untouched, so the caller can tell a
// missing field from an absent value.
bool ArgInfo::GetBound(std::string_view field, value::Value& out) const {
  if (field == "name" || field == "tips" || field == "baseRttiName")
    out = value::Value(field == "name" ? name : field == "tips" ? tips : baseRttiName);
  else if (field == "isInput" || field == "isRef" || field == "isArray")
    out = value::Bool(field == "isInput" ? isInput : field == "isRef" ? isRef : isArray);
  else if (field == "baseRtti" || field == "rtti" || field == "defaultValue")
    out = field == "baseRtti" ? baseRtti : field == "rtti" ? rtti : defaultValue;
  else if (field == "argUid")
    out = value::Int(argUid);
  else
    return false;
  return true;
}

// Converts instead of failing: non-text becomes empty text, flags take the value's truthiness and
// a non-integer uid becomes 0. Each field is set alone, so writing rtti does not recompute
// isArray, baseRtti or baseRttiName; ChangeRtti does that.
bool ArgInfo::SetBound(std::string_view field, const value::Value& value) {
  if (field == "name" || field == "tips" || field == "baseRttiName")
    (field == "name" ? name : field == "tips" ? tips : baseRttiName) = TextOr(value);
  else if (field == "isInput" || field == "isRef" || field == "isArray")
    (field == "isInput" ? isInput : field == "isRef" ? isRef : isArray) = value.truthy();
  else if (field == "baseRtti" || field == "rtti" || field == "defaultValue")
    (field == "baseRtti" ? baseRtti : field == "rtti" ? rtti : defaultValue) = value;
  else if (field == "argUid")
    argUid = value.asInteger().value_or(0);
  else
    return false;
  return true;
}

void ArgInfo::Dump() const {
  const std::pair<const char*, value::Value> lines[] = {{"name", value::Value(name)},
                                                        {"baseRttiName", value::Value(baseRttiName)},
                                                        {"baseRtti", baseRtti},
                                                        {"isArray", value::Bool(isArray)},
                                                        {"rtti", rtti},
                                                        {"isInput", value::Bool(isInput)},
                                                        {"tips", value::Value(tips)},
                                                        {"isRef", value::Bool(isRef)},
                                                        {"defaultValue", defaultValue}};
  for (const auto& [label, shown] : lines) {
    std::string padded(label);
    // "name" has 4 characters and gets 8 spaces in front, while "baseRttiName" has 12 and gets
    // none. The size test also keeps the unsigned subtraction from wrapping on a longer label.
    if (padded.size() < 12) padded.insert(0, 12 - padded.size(), ' ');
    core::LOG("------ " + padded + " " + value::ToText(shown));
  }
}

ArgInfoPtr ArgAt(const value::Table& list, std::int64_t position) {
  // The dynamic cast also answers null when the position holds a table that is not an ArgInfo.
  return std::dynamic_pointer_cast<ArgInfo>(list.rawget(position).asTable());
}

}  // namespace glimmora::blueprint
