// BluePrint: the variables made as members of the blueprint under their id names.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/variable/variable_nodes.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// An array variable's list: each wrapped item of the default made as the element type.
value::TablePtr MakeList(BlueRtti& registry, const value::Value& rtti, const value::Value& defaults) {
  value::TablePtr list = value::Table::Make();
  const value::Value element = ElementTypeOf(rtti);
  // A default that isn't a table gives an empty list, not an absent value, so an array variable
  // never fails the setup in _SetupVariable.
  if (value::TablePtr items = defaults.asTable())
    for (std::int64_t i = 1; i <= items->length(); ++i) {
      const value::Value item = items->rawget(i);
      const value::Value value = item.isTable() ? item.asTable()->get("value") : item;
      // An item the registry can't make is left out and the list closes up: if item 2 of 3 fails,
      // item 3's value lands at index 2.
      if (value::Value made = registry.Create(element, value); !made.isAbsent()) list->push(made);
    }
  return list;
}

}  // namespace

// Asks by operation name, so an entry of the variable list that is a table but no BlueVariableInfo
// can answer too. Only the first result counts; a missing operation or an empty answer gives an
// absent value.
value::Value AnswerOf(const value::Value& object, std::string_view operation) {
  if (!object.isTable() || !object.asTable()->get(operation).isFunction()) return {};
  value::Values answer = core::CallMethod(object, operation);
  return answer.empty() ? value::Value() : answer.front();
}

std::shared_ptr<BlueVariableInfo> BluePrint::GetVariableInfo(const std::string& id) const {
  for (const auto& [key, value] : *bluePrintVariableList)
    if (auto variable = std::dynamic_pointer_cast<BlueVariableInfo>(value.asTable()))
      if (variable->GetName() == id) return variable;
  // Before the blueprint is awake a miss is silent, and the caller just gets null.
  if (_isAwake) core::ERROR("[GetVariableInfo] variable " + id + " not found   ");
  return nullptr;
}

// Returns the list key that GetVariableInfoByIndex accepts. Unlike GetVariableInfo, a miss is
// logged whether or not the blueprint is awake.
std::optional<std::int64_t> BluePrint::GetVariableIndexByName(const std::string& id) const {
  for (const auto& [key, value] : *bluePrintVariableList)
    if (auto variable = std::dynamic_pointer_cast<BlueVariableInfo>(value.asTable()))
      if (variable->GetName() == id) return key.asInteger();
  core::ERROR("[GetVariableIndexByName] variable not found " + id);
  return std::nullopt;
}

// Throws where the lookups by name return null or nothing, so callers can use the result
// unchecked. An entry of another class counts as not found.
std::shared_ptr<BlueVariableInfo> BluePrint::GetVariableInfoByIndex(const value::Value& key) const {
  if (!key.isNumeric()) throw value::Error("assertion failed! [GetVariable] index not number");
  auto variable = std::dynamic_pointer_cast<BlueVariableInfo>(bluePrintVariableList->rawget(key).asTable());
  if (!variable) throw value::Error("assertion failed! [GetVariable] index not found " + value::ToText(key));
  return variable;
}

std::int64_t BluePrint::GetVariableIndexByInfo(const BlueVariableInfo& variable) const {
  // Compares identity, not names: a copy of a listed variable isn't found and ends in the throw.
  for (const auto& [key, value] : *bluePrintVariableList)
    if (value.tablePointer() == &variable) return key.asInteger().value_or(0);
  throw value::Error("GetVariableIndexByInfo not found");
}

value::Value BluePrint::GetVariableRttiByName(const std::string& id) const {
  for (const auto& [key, value] : *bluePrintVariableList)
    if (auto variable = std::dynamic_pointer_cast<BlueVariableInfo>(value.asTable()))
      if (variable->GetName() == id) {
        // A variable without a type is an error here, while an unknown name quietly returns an
        // absent value.
        if (variable->GetRtti().isAbsent())
          throw value::Error("assertion failed! [GetVariableRttiByName] " + id + " nil");
        return variable->GetRtti();
      }
  return {};
}

void BluePrint::SyncDefaultValueByVarUidEd(std::int64_t key) {
  MarkModifiedBy("SyncDefaultValueByVarUidEd");
  GetVariableInfoByIndex(value::Int(key))->SyncPrefabDefaultToOverrideEd();
}

void BluePrint::WakeVariables() {
  for (const auto& [key, value] : *bluePrintVariableList) {
    auto variable = std::dynamic_pointer_cast<BlueVariableInfo>(value.asTable());
    if (!variable) {
      // Entries of another class get only their own post-load call; they are never registered or
      // observed.
      if (value.isTable() && value.asTable()->get("_OnDeserializePost").isFunction())
        core::CallMethod(value, "_OnDeserializePost");
      continue;
    }
    variable->_OnDeserializePost();
    if (!IsEditorMode()) continue;
    // The set and get node classes observe the variable, and so does the context.
    auto [set, get] = context_->_RegisterVariableNodeClass(*variable);
    variable->Subscribe(std::shared_ptr<VariableObserver>(set));
    variable->Subscribe(std::shared_ptr<VariableObserver>(get));
    variable->Subscribe(std::shared_ptr<VariableObserver>(context_));
  }
  // Comes after the loop, so the context finishes its own load when the variables are already
  // awake.
  context_->_OnDeserializePost();
}

void BluePrint::_SetupVariable(bool prefabMode) {
  // Clears the members of the previous setup by their recorded names. After "hp" is renamed to
  // "life", the list no longer knows "hp", and without this step the old member would stay on the
  // blueprint.
  for (const std::string& name : lastVarArray) rawset(name, value::Value());
  lastVarArray.clear();
  BlueRtti& registry = TypeRegistry();
  for (const auto& [key, variable] : *bluePrintVariableList) {
    const value::Value rtti = AnswerOf(variable, "GetRtti"), defaults = AnswerOf(variable, "GetDefault");
    const std::string name = value::ToText(AnswerOf(variable, "GetName"));
    if (AnswerIsArray(rtti).value_or(false)) {
      rawset(name, value::Value(MakeList(registry, rtti, defaults)));
    } else {
      value::Value made = registry.Create(rtti, defaults);
      // In prefab mode an absent value is accepted. Otherwise compilation is marked as failed, but
      // the loop goes on, so the remaining variables are still made and errorMessage ends up with
      // the last failure.
      if (made.isAbsent() && !prefabMode) {
        compileFlag = false;
        const value::Value display = AnswerOf(variable, "GetDisplayName");
        errorMessage = "variable " + value::ToText(display.isAbsent() ? value::Value(name) : display) +
                       " 's value is invalid";
        core::ERROR(*errorMessage);
      }
      rawset(name, made);
    }
    // Recorded even when the value is absent, so the next setup clears every name this one
    // touched.
    lastVarArray.push_back(name);
  }
}

}  // namespace glimmora::blueprint
