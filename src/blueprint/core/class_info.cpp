#include "blueprint/core/class_info.h"

#include <string>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/member_declarations.h"
#include "core/logging.h"
#include "core/types/type_tests.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

namespace {

std::string TextOf(const value::Value& v) {
  return v.isString() ? *v.asString() : std::string();
}

// Whether a member may be filed under its uid: logs a member filed before.
bool FirstTime(const value::TablePtr& map, const value::Value& uid, const std::string& what, bool logFirst) {
  if (uid.isAbsent()) return false;
  if (map->has(uid)) {
    core::WARNING(what + " again " + value::ToText(uid));
    return false;
  }
  if (logFirst) core::LOG(what + " " + value::ToText(uid));
  return true;
}

value::Value ListOf(const std::vector<BlueNodePtr>& nodes) {
  value::TablePtr list = value::Table::Make();
  for (const BlueNodePtr& node : nodes) list->push(value::Value(node));
  return value::Value(list);
}

}  // namespace

value::Value ClassInfo::RecordOf(const value::Value& member) {
  if (auto node = std::dynamic_pointer_cast<CustomEventNode>(member.asTable())) {
    auto record = EventInfo::Make(shared_from_this());
    record->RegisterCustomEventNode(*node);
    return value::Value(record);
  }
  if (auto dispatcher = std::dynamic_pointer_cast<BlueEventDispatcher>(member.asTable())) {
    auto record = DispatcherInfo::Make(shared_from_this());
    record->RegisterEventDispatcher(*dispatcher);
    return value::Value(record);
  }
  if (auto function = std::dynamic_pointer_cast<BlueFunction>(member.asTable())) {
    auto record = FuncInfo::Make(shared_from_this());
    record->RegisterBlueFunction(*function);
    return value::Value(record);
  }
  return member;
}

// Members of a map or a list, filed under their uids.
void ClassInfo::FileByUid(const value::Value& members, const value::TablePtr& into) {
  value::TablePtr source = members.asTable();
  if (!source) return;
  for (const auto& [key, member] : *source) {
    value::Value uid = UidOf(member);
    into->rawset(uid.isAbsent() ? key : uid, RecordOf(member));
  }
}

value::Value UidOf(const value::Value& record) {
  value::Value uid = core::types::CallIfAnswers(record, "GetUid");
  if (!uid.isAbsent()) return uid;
  const value::Table* t = record.tablePointer();
  return t ? t->get("uid") : value::Value();
}

void ClassInfo::RegisterBlueprint(const value::Value& blueprint) {
  classId_ = TextOf(core::types::CallIfAnswers(blueprint, "GetClassId"));
  className_ = TextOf(core::types::CallIfAnswers(blueprint, "GetClassName"));
  blueprint_ = blueprint.asTable();
  if (auto graph = std::dynamic_pointer_cast<BluePrint>(blueprint.asTable())) {
    FileByUid(value::Value(graph->GetBlueFtnList()), functions_);
    FileByUid(ListOf(graph->GetCustomEventNodes()), events_);
    FileByUid(value::Value(graph->GetEventDispatchers()), dispatchers_);
    return;
  }
  FileByUid(core::types::CallIfAnswers(blueprint, "GetBlueFtnList"), functions_);
  FileByUid(core::types::CallIfAnswers(blueprint, "GetCustomEventNodes"), events_);
  FileByUid(core::types::CallIfAnswers(blueprint, "GetEventDispatchers"), dispatchers_);
}

value::Value ClassInfo::GetBlueprint() const {
  return value::Value(blueprint_.lock());
}

void ClassInfo::UnRef() {
  --refCount_;
  if (refCount_ <= 0) core::WARNING("Class " + className_ + ", Ref " + std::to_string(refCount_));
}

bool ClassInfo::SetClassNameEd(std::string name, BlueRtti& registry) {
  if (name == className_) return true;
  if (name.empty()) return false;
  for (const auto& [id, other] : registry.GetClassesEd())
    if (other && other.get() != this && other->GetClassName() == name) return false;
  className_ = std::move(name);
  const value::Value type = registry.GetRttiByClsId(value::Value(classId_));
  if (type.isTable() && type.asTable()->get("UpdateDisplayName").isFunction())
    core::CallMethod(type, "UpdateDisplayName", {value::Value(className_)});
  return true;
}

void ClassInfo::AppendCustomEvent(const value::Value& node) {
  const value::Value uid = UidOf(node);
  if (FirstTime(events_, uid, "AppendCustomEvent", true)) events_->rawset(uid, RecordOf(node));
}
void ClassInfo::AppendEventDispatcher(const value::Value& dispatcher) {
  const value::Value uid = UidOf(dispatcher);
  if (FirstTime(dispatchers_, uid, "AppendEventDispatcher", true))
    dispatchers_->rawset(uid, RecordOf(dispatcher));
}
void ClassInfo::AppendBlueFunction(const value::Value& function) {
  const value::Value uid = UidOf(function);
  if (FirstTime(functions_, uid, "AppendBlueFunction", true)) functions_->rawset(uid, RecordOf(function));
}

void ClassInfo::ToBeDeletedEd(const value::Value& record) {
  auto declaration = std::dynamic_pointer_cast<MemberDeclaration>(record.asTable());
  if (!declaration) throw value::Error("ClassInfo miss matach ");
  const value::TablePtr& map = std::dynamic_pointer_cast<FuncInfo>(declaration)    ? functions_
                               : std::dynamic_pointer_cast<EventInfo>(declaration) ? events_
                                                                                   : dispatchers_;
  const value::Value uid = UidOf(record);
  if (map->rawget(uid) == record) map->rawset(uid, value::Value());
}

std::string ClassInfo::ClearPrefabClass() {
  return std::exchange(prefabMetaPath_, std::string());
}

void ClassInfo::DeleteClassInfoEd() {
  core::WARNING("DeleteClassInfoEd begin");
  for (const value::TablePtr& map : {functions_, events_, dispatchers_}) {
    std::vector<std::shared_ptr<MemberDeclaration>> records;
    for (const auto& [uid, record] : *map)
      if (auto declaration = std::dynamic_pointer_cast<MemberDeclaration>(record.asTable()))
        records.push_back(declaration);
    for (const auto& declaration : records) declaration->ToBeDeletedEd();
  }
  functions_->clear();
  events_->clear();
  dispatchers_->clear();
  core::WARNING("DeleteClassInfoEd end");
}

void ClassInfo::Dump() const {
  core::WARNING("--ClsId: " + classId_);
  core::WARNING("--CName: " + className_);
  const std::pair<const value::TablePtr*, const char*> maps[] = {{&functions_, "---- Function   ID: "},
                                                                 {&events_, "---- EventNode  ID: "},
                                                                 {&dispatchers_, "---- Dispatcher ID: "}};
  for (const auto& [map, label] : maps)
    for (const auto& [uid, record] : **map) {
      core::WARNING(label + value::ToText(uid));
      if (auto declaration = std::dynamic_pointer_cast<MemberDeclaration>(record.asTable()))
        declaration->Dump();
    }
}

}  // namespace glimmora::blueprint
