#include "blueprint/core/class_info.h"

#include <string>

#include "core/logging.h"
#include "core/types/type_tests.h"
#include "core/value/text_form.h"

namespace glimmora::blueprint {

namespace {

std::string TextOf(const core::Value& v) {
  return v.isString() ? *v.asString() : std::string();
}

// Records of a map or a list, filed under their uids.
void FileByUid(const core::Value& records, const core::TablePtr& into) {
  core::TablePtr source = records.asTable();
  if (!source) return;
  for (const auto& [key, record] : *source) {
    core::Value uid = UidOf(record);
    into->rawset(uid.isAbsent() ? key : uid, record);
  }
}

bool AppendOnce(const core::TablePtr& map, const core::Value& record, const std::string& what,
                bool logFirst) {
  core::Value uid = UidOf(record);
  if (uid.isAbsent()) return false;
  if (map->has(uid)) {
    core::WARNING(what + " again " + core::ToText(uid));
    return false;
  }
  if (logFirst) core::LOG(what + " " + core::ToText(uid));
  map->rawset(uid, record);
  return true;
}

}  // namespace

core::Value UidOf(const core::Value& record) {
  core::Value uid = core::types::CallIfAnswers(record, "GetUid");
  if (!uid.isAbsent()) return uid;
  const core::Table* t = record.tablePointer();
  return t ? t->get("uid") : core::Value();
}

void ClassInfo::RegisterBlueprint(const core::Value& blueprint) {
  classId_ = TextOf(core::types::CallIfAnswers(blueprint, "GetClassId"));
  className_ = TextOf(core::types::CallIfAnswers(blueprint, "GetClassName"));
  FileByUid(core::types::CallIfAnswers(blueprint, "GetBlueFtnList"), functions_);
  FileByUid(core::types::CallIfAnswers(blueprint, "GetCustomEventNodes"), events_);
  FileByUid(core::types::CallIfAnswers(blueprint, "GetEventDispatchers"), dispatchers_);
  blueprint_ = blueprint.asTable();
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
  AppendOnce(events_, node, "AppendCustomEvent", true);
}
void ClassInfo::AppendEventDispatcher(const core::Value& dispatcher) {
  AppendOnce(dispatchers_, dispatcher, "AppendEventDispatcher", true);
}
void ClassInfo::AppendBlueFunction(const core::Value& function) {
  AppendOnce(functions_, function, "AppendBlueFunction", false);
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
  functions_->clear();
  events_->clear();
  dispatchers_->clear();
}

void ClassInfo::Dump() const {
  core::ERROR("  class " + className_ + ", " + classId_ + ", functions " +
              std::to_string(functions_->count()) + ", custom events " + std::to_string(events_->count()) +
              ", dispatchers " + std::to_string(dispatchers_->count()));
}

}  // namespace glimmora::blueprint
