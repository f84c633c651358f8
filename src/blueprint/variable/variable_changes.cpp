// BlueVariableInfo: changes of id, display name, type and array flag, and their notification.
#include "blueprint/core/editor_mode.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

// Only an owner whose "__name" is "BlueFunction" gives the function prefix. A variable without a
// living owner gets the class prefix, so the owner should be in place before a display name is
// set.
std::string_view BlueVariableInfo::Prefix() const {
  value::TablePtr owner = owner_.lock();
  const value::Value typeName = owner ? owner->get("__name") : value::Value();
  const std::string* text = typeName.asString();
  return text && *text == "BlueFunction" ? blueprint_defined::BPFUNCVAR_PREFIX
                                         : blueprint_defined::BPCLASSVAR_PREFIX;
}

// The variable's own name is tested first, so setting the current display name again also counts
// as taken, even when the variable is not in its owner's list. Without an owner or a list there is
// nothing else to compare with.
bool BlueVariableInfo::DisplayNameTaken(const std::string& displayName) const {
  if (varName_ == displayName) return true;
  value::TablePtr owner = owner_.lock();
  value::TablePtr variables = owner ? owner->rawget("bluePrintVariableList").asTable() : nullptr;
  if (!variables) return false;
  // List entries that are not variables fail the cast and are skipped.
  for (const auto& [key, value] : *variables)
    if (auto other = std::dynamic_pointer_cast<BlueVariableInfo>(value.asTable()))
      if (other->GetDisplayName() == displayName) return true;
  return false;
}

void BlueVariableInfo::SetName(const std::string& id) {
  if (setUp_) {
    core::ERROR("BlueVariableInfo:_SetName refuse to change name after setup");
    return;
  }
  name_ = id;
}

// The prefix is added before the uniqueness test, so a name typed with or without it meets the
// same check. An empty name becomes the prefix alone. A refused name leaves the old one in place
// and notifies nobody.
void BlueVariableInfo::SetDisplayName(std::string displayName) {
  const std::string_view prefix = Prefix();
  if (displayName.compare(0, prefix.size(), prefix) != 0) displayName = std::string(prefix) + displayName;
  if (DisplayNameTaken(displayName)) {
    core::WARNING("[BlueVariableInfo] _SetDispName Fail! Name Repeated!!!");
    return;
  }
  // Taken before the assignment, because observers receive both the old and the new name.
  const value::Value old(varName_);
  varName_ = displayName;
  _NotifyChange(blueprint_defined::VarProp::Name, old, value::Value(varName_));
}

void BlueVariableInfo::SetBaseRttiName(const value::Value& typeName) {
  core::LOG("[BlueVariableInfo] SetCombo " + value::ToText(baseRttiName_) + "->" + value::ToText(typeName));
  const value::Value old = baseRttiName_;
  baseRttiName_ = typeName;
  // Runs before the notification, so an observer that asks the variable for its type or default
  // already sees the state for the new type.
  _RedefineDefault();
  _NotifyChange(blueprint_defined::VarProp::BaseType, old, typeName);
}

// There is no test for an unchanged flag: setting the same value again still redefines the default
// and notifies the observers.
void BlueVariableInfo::SetIsArray(bool flag) {
  const bool old = isArray_;
  isArray_ = flag;
  _RedefineDefault();
  _NotifyChange(blueprint_defined::VarProp::IsArray, value::Bool(old), value::Bool(flag));
}

void BlueVariableInfo::SetDefaultOverride(const value::Value& value) {
  // For a single value an absent override is meaningful: it clears the override, and GetDefault
  // returns to the plain default. For an array it is ignored and the present override stays.
  if (isArray_ && value.isAbsent()) return;
  defaultOverride_ = CopyOfList(value);
}

void BlueVariableInfo::_NotifyChange(std::int64_t property, const value::Value& oldValue,
                                     const value::Value& newValue) {
  if (!IsEditorMode()) {
    core::LOG("[_NotifyChange] running mode, skip");
    return;
  }
  // A copy: an observer may subscribe others while it is told.
  const std::vector<Observer> observers = observers_;
  // An observer added during this loop is first told of the next change.
  for (const Observer& observer : observers) Notify(observer, property, oldValue, newValue);
}

void BlueVariableInfo::Notify(const Observer& observer, std::int64_t property, const value::Value& oldValue,
                              const value::Value& newValue) {
  // Native observers are held weakly, so one that has been destroyed is passed over silently. The
  // return covers that case too; otherwise std::get below would throw on the wrong alternative.
  if (const auto* native = std::get_if<std::weak_ptr<VariableObserver>>(&observer)) {
    if (std::shared_ptr<VariableObserver> alive = native->lock())
      alive->onPropertyChange(*this, property, oldValue, newValue);
    return;
  }
  const value::Value& script = std::get<value::Value>(observer);
  if (script.isTable() && script.asTable()->get("onPropertyChange").isFunction()) {
    // shared_from_this needs the variable to be owned by a shared_ptr, as the ones made by the
    // class factory are.
    core::CallMethod(script, "onPropertyChange",
                     {value::Value(shared_from_this()), value::Int(property), oldValue, newValue});
    return;
  }
  // Reached when a script observer is not a table or has no onPropertyChange function. The log
  // keeps the property and both values, and the loop goes on to the next observer.
  core::ERROR("[_NotifyChange] " + value::ToText(script) + " lost change:(" + std::to_string(property) + ")" +
              value::ToText(oldValue) + ">" + value::ToText(newValue));
}

}  // namespace glimmora::blueprint
