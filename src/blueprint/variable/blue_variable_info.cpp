/*
 * Registers the script class for graph variables, constructs them and moves their stored members
 * in and out by name. Class() sets up the factory, the stored members and the callable operations;
 * Make constructs through that record, Init fills the fields, and the outcome of _RedefineDefault
 * decides whether Make hands the variable out. GetBound and SetBound serve the names in kStored,
 * and writes to the names, type, array flag and defaults go through the setters, so their checks
 * and notifications apply. Lists used as defaults are copied both ways, so the variable does not
 * share its list with a caller.
 */
#include "blueprint/variable/blue_variable_info.h"

#include "blueprint/core/registered_class.h"
#include "blueprint_defined/bluedefined.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "value/bound_value.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// Stored members, in their stored order.
constexpr std::string_view kStored[] = {"name",
                                        "var_name",
                                        "base_rtti_name",
                                        "is_array",
                                        "is_private",
                                        "default_value",
                                        "default_value_override",
                                        "base_rtti_name_override",
                                        "is_array_override"};

// Wraps a function of one result into the list of results a script method returns. The method is
// captured by value because the wrapper outlives this call.
template <class Method>
void Def(const value::ClassPtr& cls, std::string_view name, Method method) {
  core::Describe<BlueVariableInfo>(*cls).Method(
      std::string(name), [method](BlueVariableInfo& self) { return value::Values{method(self)}; });
}

void DefOperations(const value::ClassPtr& cls) {
  Def(cls, "GetName", [](BlueVariableInfo& v) { return value::Value(v.GetName()); });
  Def(cls, "GetDisplayName", [](BlueVariableInfo& v) { return value::Value(v.GetDisplayName()); });
  Def(cls, "GetRtti", [](BlueVariableInfo& v) { return v.GetRtti(); });
  Def(cls, "GetBaseRtti", [](BlueVariableInfo& v) { return v.GetBaseRtti(); });
  Def(cls, "GetBaseRttiName", [](BlueVariableInfo& v) { return v.GetBaseRttiName(); });
  Def(cls, "IsArray", [](BlueVariableInfo& v) { return value::Bool(v.IsArray()); });
  Def(cls, "IsPrivate", [](BlueVariableInfo& v) { return value::Bool(v.IsPrivate()); });
  Def(cls, "GetDefault", [](BlueVariableInfo& v) { return v.GetDefault(); });
  Def(cls, "GetSpecData", [](BlueVariableInfo& v) { return value::Value(v.GetSpecData()); });
  // Def expects a value from each method, so operations without a result, like this one and the
  // two load steps, return an empty one.
  Def(cls, "EditorCreate", [](BlueVariableInfo& v) {
    v.EditorCreate();
    return value::Value();
  });
  Def(cls, "_OnDeserialize", [](BlueVariableInfo& v) {
    v._OnDeserialize();
    return value::Value();
  });
  Def(cls, "_OnDeserializePost", [](BlueVariableInfo& v) {
    v._OnDeserializePost();
    return value::Value();
  });
}

// Nothing is converted: a number given as a name yields the fallback, not its digits.
std::string TextOf(const value::Value& value, std::string_view fallback) {
  const std::string* text = value.asString();
  return text ? *text : std::string(fallback);
}

}  // namespace

value::ClassPtr BlueVariableInfo::Class() {
  return RegisteredOr("BlueVariableInfo", [](runtime::Runtime& runtime) {
    value::ClassPtr cls = core::DefineClass<BlueVariableInfo>(
        core::ObjectClass(), "BlueVariableInfo",
        [](BlueVariableInfo& self, const value::Values& args) { self.Init(args); });
    // The factory keeps a reference to the runtime, so that runtime must outlive the class record.
    // Each variable made here takes its pointer from it.
    cls->setFactory([&runtime] { return std::make_shared<BlueVariableInfo>(runtime); });
    // Registration follows the order of kStored. A new stored member needs its entry there and a
    // branch in both GetBound and SetBound.
    for (std::string_view name : kStored) core::MemberRegister(cls, name);
    DefOperations(cls);
    return cls;
  });
}

// Null covers two cases: the construction itself gave nothing, or Init ran and found that the
// element type cannot be used.
std::shared_ptr<BlueVariableInfo> BlueVariableInfo::Make(const value::Values& args) {
  auto made = core::ConstructAs<BlueVariableInfo>(Class(), args);
  return made && made->supported_ ? made : nullptr;
}

void BlueVariableInfo::Init(const value::Values& args) {
  // (owner, baseRttiName, isArray, name, isPrivate, constant flag, final flag, tip, varName); the
  // flags and the tip are accepted and not kept.
  value::Value owner, name, isPrivate, constant, final, tip, varName;
  value::Truthy isArray;
  // Arguments are matched by position, so the unused flags and the tip must stay in the list for
  // varName to receive the ninth. The type name lands directly in its field, without the
  // notification that SetBaseRttiName sends.
  value::Unpack(args, owner, baseRttiName_, isArray, name, isPrivate, constant, final, tip, varName);
  // owner_ is a weak pointer, so the variable does not keep its graph alive. An owner that is not
  // a table leaves it empty.
  if (value::TablePtr table = owner.asTable()) owner_ = table;
  isArray_ = isArray.on;
  name_ = TextOf(name, "n/a");
  // Leaving the flag out makes the variable private; only a given, falsy value makes it public.
  isPrivate_ = isPrivate.isAbsent() || isPrivate.truthy();
  // Falls back to the id, so name_ must be set first. The text is stored as given, without the
  // prefix and uniqueness check of SetDisplayName.
  varName_ = TextOf(varName, name_);
  // Has to come last, since it works from the type name and array flag stored above.
  supported_ = _RedefineDefault();
}

// Only an absent override yields to the default, so an override of false or 0 still counts. The
// result refers to the member itself and changes with it.
const value::Value& BlueVariableInfo::GetDefault() const {
  return defaultOverride_.isAbsent() ? defaultValue_ : defaultOverride_;
}

value::TablePtr BlueVariableInfo::GetSpecData() const {
  value::TablePtr spec = value::Table::Make();
  spec->rawset(blueprint_defined::RefVarName, value::Value(name_));
  return spec;
}

// Copies plain lists one level deep: the elements themselves stay shared. Tables linked to a class
// are objects and are passed through as the same reference. Only positions 1 to length are taken,
// so a list {1, 2, x = 3} is copied as {1, 2}.
value::Value BlueVariableInfo::CopyOfList(const value::Value& value) {
  value::TablePtr list = value.asTable();
  if (!list || list->classLink()) return value;
  value::TablePtr copy = value::Table::Make();
  for (std::int64_t i = 1; i <= list->length(); ++i) copy->push(list->rawget(i));
  return value::Value(copy);
}

// For a name that is not a stored member the answer is false and out is left untouched. Both
// defaults are handed out as copies, so editing a list that was read does not alter the variable.
bool BlueVariableInfo::GetBound(std::string_view name, value::Value& out) const {
  if (name == "name")
    out = value::Value(name_);
  else if (name == "var_name")
    out = value::Value(varName_);
  else if (name == "base_rtti_name")
    out = baseRttiName_;
  else if (name == "is_array")
    out = value::Bool(isArray_);
  else if (name == "is_private")
    out = value::Bool(isPrivate_);
  else if (name == "default_value")
    out = CopyOfList(defaultValue_);
  else if (name == "default_value_override")
    out = CopyOfList(defaultOverride_);
  else if (name == "base_rtti_name_override")
    out = baseRttiNameOverride_;
  else if (name == "is_array_override")
    out = isArrayOverride_;
  else
    return false;
  return true;
}

// True means that the name is known, not that the value was taken: SetName refuses after set-up,
// SetDisplayName refuses a repeated name, and an absent override is ignored for an array.
bool BlueVariableInfo::SetBound(std::string_view name, const value::Value& value) {
  if (name == "name")
    SetName(TextOf(value, "n/a"));
  else if (name == "var_name")
    SetDisplayName(TextOf(value, "n/a"));
  else if (name == "base_rtti_name")
    SetBaseRttiName(value);
  else if (name == "is_array")
    SetIsArray(value.truthy());
  else if (name == "is_private")
    isPrivate_ = value.truthy();
  else if (name == "default_value")
    SetDefault(value);
  else if (name == "default_value_override")
    SetDefaultOverride(value);
  else if (name == "base_rtti_name_override")
    baseRttiNameOverride_ = value;
  else if (name == "is_array_override")
    isArrayOverride_ = value;
  else
    return false;
  return true;
}

}  // namespace glimmora::blueprint
