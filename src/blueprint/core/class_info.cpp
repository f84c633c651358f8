#include "blueprint/core/class_info.h"

#include <string>

#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/member_declarations.h"
#include "core/logging.h"
#include "core/types/type_tests.h"
#include "core/value/text_form.h"

namespace glimmora::blueprint {

namespace {

std::string TextOf(const core::Value& v) {
  return v.isString() ? *v.asString() : std::string();
}

// Whether a member may be filed under its uid: logs a member filed before.
bool FirstTime(const core::TablePtr& map, const core::Value& uid, const std::string& what, bool logFirst) {
  if (uid.isAbsent()) return false;
  if (map->has(uid)) {
    core::WARNING(what + " again " + core::ToText(uid));
    return false;
  }
  if (logFirst) core::LOG(what + " " + core::ToText(uid));
  return true;
}

core::Value ListOf(const std::vector<BlueNodePtr>& nodes) {
  core::TablePtr list = core::Table::Make();
  for (const BlueNodePtr& node : nodes) list->push(core::Value(node));
  return core::Value(list);
}

}  // namespace

core::Value ClassInfo::RecordOf(const core::Value& member) {
  if (auto node = std::dynamic_pointer_cast<CustomEventNode>(member.asTable())) {
    auto record = EventInfo::Make(shared_from_this());
    record->RegisterCustomEventNode(*node);
    return core::Value(record);
  }
  if (auto dispatcher = std::dynamic_pointer_cast<BlueEventDispatcher>(member.asTable())) {
    auto record = DispatcherInfo::Make(shared_from_this());
    record->RegisterEventDispatcher(*dispatcher);
    return core::Value(record);
  }
  return member;
}

// Members of a map or a list, filed under their uids.
void ClassInfo::FileByUid(const core::Value& members, const core::TablePtr& into) {
  core::TablePtr source = members.asTable();
  if (!source) return;
  for (const auto& [key, member] : *source) {
    core::Value uid = UidOf(member);
    into->rawset(uid.isAbsent() ? key : uid, RecordOf(member));
  }
}

core::Value UidOf(const core::Value& record) {
  core::Value uid = core::types::CallIfAnswers(record, "GetUid");
  if (!uid.isAbsent()) return uid;
  const core::Table* t = record.tablePointer();
  return t ? t->get("uid") : core::Value();
}

void ClassInfo::RegisterBlueprint(const core::Value& blueprint) {
  classId_ = TextOf(core::types::CallIfAnswers(blueprint, "GetClassId"));
  className_ = TextOf(core::types::CallIfAnswers(blueprint, "GetClassName"));
  blueprint_ = blueprint.asTable();
  if (auto graph = std::dynamic_pointer_cast<BluePrint>(blueprint.asTable())) {
    FileByUid(core::Value(graph->GetBlueFtnList()), functions_);
    FileByUid(ListOf(graph->GetCustomEventNodes()), events_);
    FileByUid(core::Value(graph->GetEventDispatchers()), dispatchers_);
    return;
  }
  FileByUid(core::types::CallIfAnswers(blueprint, "GetBlueFtnList"), functions_);
  FileByUid(core::types::CallIfAnswers(blueprint, "GetCustomEventNodes"), events_);
  FileByUid(core::types::CallIfAnswers(blueprint, "GetEventDispatchers"), dispatchers_);
}

core::Value ClassInfo::GetBlueprint() const {
  return core::Value(blueprint_.lock());
}

void ClassInfo::UnRef() {
  --refCount_;
  if (refCount_ <= 0) core::WARNING("Class " + className_ + ", Ref " + std::to_string(refCount_));
}

bool ClassInfo::SetClassNameEd(std::string name) {
  if (name.empty()) return false;
  className_ = std::move(name);
  return true;
}

void ClassInfo::AppendCustomEvent(const core::Value& node) {
  const core::Value uid = UidOf(node);
  if (FirstTime(events_, uid, "AppendCustomEvent", true)) events_->rawset(uid, RecordOf(node));
}
void ClassInfo::AppendEventDispatcher(const core::Value& dispatcher) {
  const core::Value uid = UidOf(dispatcher);
  if (FirstTime(dispatchers_, uid, "AppendEventDispatcher", true))
    dispatchers_->rawset(uid, RecordOf(dispatcher));
}
void ClassInfo::AppendBlueFunction(const core::Value& function) {
  const core::Value uid = UidOf(function);
  if (FirstTime(functions_, uid, "AppendBlueFunction", false)) functions_->rawset(uid, function);
}

void ClassInfo::ToBeDeletedEd(const core::Value& record) {
  core::Value uid = UidOf(record);
  if (uid.isAbsent()) return;
  for (const core::TablePtr& map : {functions_, events_, dispatchers_})
    if (map->rawget(uid) == record) map->rawset(uid, core::Value());
}

std::string ClassInfo::ClearPrefabClass() {
  return std::exchange(prefabMetaPath_, std::string());
}

void ClassInfo::DeleteClassInfoEd() {
  core::WARNING("DeleteClassInfoEd begin");
  for (const core::TablePtr& map : {events_, dispatchers_}) {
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
  core::ERROR("  class " + className_ + ", " + classId_ + ", functions " +
              std::to_string(functions_->count()) + ", custom events " + std::to_string(events_->count()) +
              ", dispatchers " + std::to_string(dispatchers_->count()));
}

}  // namespace glimmora::blueprint
