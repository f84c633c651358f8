// BlueRtti: type lookup by name and class id, reflectors and the type choices of the editor.
#include <algorithm>
#include <regex>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/defined/bluedefined.h"
#include "core/logging.h"
#include "core/rtti_manager.h"
#include "core/types/pins/array_pin_types.h"
#include "core/types/pins/blueprint_type.h"
#include "core/types/pins/type_names.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "core/value/error.h"
#include "core/value/text_form.h"

namespace glimmora::blueprint {

namespace {

core::ClassPtr NewClassType(const std::string& classId, const std::string& className) {
  return core::types::pins::MakeBlueprintClassType(core::types::ScriptTypes().BlueprintType, classId,
                                                   className);
}

bool IsSceneClass(const core::Value& type) {
  return core::types::CallIfAnswers(type, "IsSceneClass").truthy();
}

core::Value ClassIdOf(const core::Value& type) {
  return core::types::CallIfAnswers(type, "GetClassId");
}

core::TablePtr Record(core::Value key, core::Value value) {
  core::TablePtr r = core::Table::Make();
  r->rawset("key", std::move(key));
  r->rawset("value", std::move(value));
  return r;
}

}  // namespace

core::Value BlueRtti::GetRttiByClsId(const core::Value& classId) {
  if (classId.isAbsent()) {
    core::ERROR("class id is nil");
    return {};
  }
  if (!classId.isString() || !std::regex_search(*classId.asString(), classIdPattern_)) return {};
  const std::string& id = *classId.asString();
  if (!IsEditorMode()) return core::Value(NewClassType(id, id));
  auto it = blueprintTypes_.find(id);
  if (it != blueprintTypes_.end()) return core::Value(it->second);
  core::WARNING("class not register, extend one " + id);
  core::ClassPtr type = NewClassType(id, id);
  blueprintTypes_.emplace(id, type);
  return core::Value(type);
}

std::pair<core::Value, core::Value> BlueRtti::GetRtti(const core::Value& name, bool array) {
  core::Value type = GetRttiByClsId(name);
  if (name.isAbsent()) return {};
  if (!type.isAbsent() && IsEditorMode())
    core::WARNING(" BlueRtti.GetRtti, " + core::ToText(name) + " is BlueprintClass");
  if (type.isAbsent()) type = core::RttiManager::Instance().GetRttiByName(name);
  if (type.isAbsent()) {
    core::ERROR("[_RedefineDefault] rtti not found " + core::ToText(name));
    return {};
  }
  if (!array) return {type, {}};
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  if (type.tablePointer() == c.AnyType.get()) return {type, core::Value(c.AnyArrayType)};
  return {type, core::Value(core::types::pins::MakeArrayType(c.AnyArrayType, type))};
}

core::Value BlueRtti::GetReflector(const core::Value& type) {
  core::Value current = type;
  std::string key = GetRealTypeName(type);
  const RttiEntry* entry = FindEntry(key);
  while (!entry || entry->reflect.isAbsent()) {
    core::Value base = BaseTypeOf(current);
    if (base.isAbsent()) break;
    current = base;
    key = GetRealTypeName(current);
    entry = FindEntry(key);
  }
  if (!entry) throw core::Error("rtti info not found " + key);
  if (entry->reflect.isAbsent()) throw core::Error("reflector not found " + key);
  return entry->reflect;
}

core::TablePtr BlueRtti::GetComboData() {
  std::vector<core::TablePtr> records;
  for (const auto& [key, entry] : entries_) {
    if (entry.typeInfo.isAbsent()) continue;
    core::Value id = ClassIdOf(entry.rtti);
    if (!id.isString()) {
      records.push_back(Record(core::Value(key), core::Value(key)));
    } else if (!IsSceneClass(entry.rtti)) {
      records.push_back(Record(core::Value(core::types::pins::DisplayName(entry.rtti)), id));
    }
  }
  if (IsEditorMode()) {
    std::stable_sort(records.begin(), records.end(), [](const core::TablePtr& a, const core::TablePtr& b) {
      return core::ToText(a->rawget("key")) < core::ToText(b->rawget("key"));
    });
  }
  core::TablePtr list = core::Table::Make();
  for (auto& r : records) list->push(core::Value(r));
  return list;
}

core::TablePtr BlueRtti::GetComboDataOfClass() {
  core::TablePtr map = core::Table::Make();
  for (const auto& [key, entry] : entries_) {
    core::Value id = ClassIdOf(entry.rtti);
    if (entry.typeInfo.isAbsent() || !id.isString() || IsSceneClass(entry.rtti)) continue;
    const std::string name = core::types::pins::DisplayName(entry.rtti);
    if (map->has(id)) throw core::Error("Class Duplicate Defined" + name + "," + *id.asString());
    map->rawset(id, core::Value(name));
  }
  return map;
}

}  // namespace glimmora::blueprint
