// BlueRtti: type lookup by name and class id, reflectors and the type choices of the editor.
#include <algorithm>
#include <regex>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/rtti_manager.h"
#include "core/types/pins/array_pin_types.h"
#include "core/types/pins/blueprint_type.h"
#include "core/types/pins/type_names.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

namespace {

value::ClassPtr NewClassType(const std::string& classId, const std::string& className) {
  return core::types::pins::MakeBlueprintClassType(core::types::ScriptTypes().BlueprintType, classId,
                                                   className);
}

bool IsSceneClass(const value::Value& type) {
  return core::types::CallIfAnswers(type, "IsSceneClass").truthy();
}

// Callers test the answer with isString: a text id marks the entry as a blueprint class, anything
// else as a type known by its registry key.
value::Value ClassIdOf(const value::Value& type) {
  return core::types::CallIfAnswers(type, "GetClassId");
}

value::TablePtr Record(value::Value key, value::Value value) {
  value::TablePtr r = value::Table::Make();
  r->rawset("key", std::move(key));
  r->rawset("value", std::move(value));
  return r;
}

}  // namespace

// In the editor an id keeps one type record in blueprintTypes_, so repeated lookups answer the
// same pointer. Outside the editor nothing is looked up or stored there: each call asks
// NewClassType again, with the id standing in for the class name.
value::Value BlueRtti::GetRttiByClsId(const value::Value& classId) {
  if (classId.isAbsent()) {
    core::ERROR("class id is nil");
    return {};
  }
  // The isString test must come first, because asString is dereferenced right after it. A text
  // that fails the pattern is answered with nothing and no log, which lets GetRtti go on to the
  // native names.
  if (!classId.isString() || !std::regex_search(*classId.asString(), classIdPattern_)) return {};
  const std::string& id = *classId.asString();
  if (!IsEditorMode()) return value::Value(NewClassType(id, id));
  auto it = blueprintTypes_.find(id);
  if (it != blueprintTypes_.end()) return value::Value(it->second);
  core::WARNING("class not register, extend one " + id);
  value::ClassPtr type = NewClassType(id, id);
  blueprintTypes_.emplace(id, type);
  return value::Value(type);
}

std::pair<value::Value, value::Value> BlueRtti::GetRtti(const value::Value& name, bool array) {
  value::Value type = GetRttiByClsId(name);
  // GetRttiByClsId has already logged the absent name, so this return adds no second message.
  if (name.isAbsent()) return {};
  if (!type.isAbsent() && IsEditorMode())
    core::WARNING(" BlueRtti.GetRtti, " + value::ToText(name) + " is BlueprintClass");
  // Native names are asked last, so a text that gives a blueprint class type is never looked up as
  // a native name.
  if (type.isAbsent()) type = nativeTypes_.GetRttiByName(name);
  if (type.isAbsent()) {
    core::ERROR("[_RedefineDefault] rtti not found " + value::ToText(name));
    return {};
  }
  if (!array) return {type, {}};
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  // AnyType is recognised by pointer and paired with the catalogue's own AnyArrayType; other types
  // get an array type built around them.
  if (type.tablePointer() == c.AnyType.get()) return {type, value::Value(c.AnyArrayType)};
  return {type, value::Value(core::types::pins::MakeArrayType(c.AnyArrayType, type))};
}

// Climbs from the type through its bases until an entry with a reflector turns up; an entry
// without one does not end the climb. The errors name the last type reached: if A has an entry but
// no reflector and its topmost base B has no entry, the message is "rtti info not found B".
value::Value BlueRtti::GetReflector(const value::Value& type) {
  value::Value current = type;
  std::string key = GetRealTypeName(type);
  const RttiEntry* entry = FindEntry(key);
  while (!entry || entry->reflect.isAbsent()) {
    value::Value base = BaseTypeOf(current);
    if (base.isAbsent()) break;
    current = base;
    key = GetRealTypeName(current);
    entry = FindEntry(key);
  }
  if (!entry) throw value::Error("rtti info not found " + key);
  if (entry->reflect.isAbsent()) throw value::Error("reflector not found " + key);
  return entry->reflect;
}

// Each record pairs a shown key with a stored value. Types without a text class id use their
// registry key for both, blueprint classes show their display name and store the id, and scene
// classes are left out.
value::TablePtr BlueRtti::GetComboData() {
  std::vector<value::TablePtr> records;
  for (const auto& [key, entry] : entries_) {
    if (entry.typeInfo.isAbsent()) continue;
    value::Value id = ClassIdOf(entry.rtti);
    if (!id.isString()) {
      records.push_back(Record(value::Value(key), value::Value(key)));
    } else if (!IsSceneClass(entry.rtti)) {
      records.push_back(Record(value::Value(core::types::pins::DisplayName(entry.rtti)), id));
    }
  }
  if (IsEditorMode()) {
    // The comparison is by character code, so "Zoo" comes before "apple"; records with equal keys
    // keep their order from entries_.
    std::stable_sort(records.begin(), records.end(), [](const value::TablePtr& a, const value::TablePtr& b) {
      return value::ToText(a->rawget("key")) < value::ToText(b->rawget("key"));
    });
  }
  value::TablePtr list = value::Table::Make();
  for (auto& r : records) list->push(value::Value(r));
  return list;
}

value::TablePtr BlueRtti::GetComboDataOfClass() {
  value::TablePtr map = value::Table::Make();
  for (const auto& [key, entry] : entries_) {
    value::Value id = ClassIdOf(entry.rtti);
    if (entry.typeInfo.isAbsent() || !id.isString() || IsSceneClass(entry.rtti)) continue;
    const std::string name = core::types::pins::DisplayName(entry.rtti);
    // The map is keyed by class id, so a second entry with the same id would overwrite the first
    // name. Throwing here abandons the whole map.
    if (map->has(id)) throw value::Error("Class Duplicate Defined" + name + "," + *id.asString());
    map->rawset(id, value::Value(name));
  }
  return map;
}

}  // namespace glimmora::blueprint
