#include "core/state/object_state_wrapper.h"

#include <map>
#include <vector>

#include "core/logging.h"
#include "core/script_class.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/function.h"
#include "value/native_object.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

struct TrackingRecord {
  Value obj;
  int ref = 0;
  TablePtr prevs = Table::Make();
  TablePtr currs = Table::Make();
  TablePtr nexts = Table::Make();

  TablePtr Part(std::string_view name) const {
    if (name == "prevs") return prevs;
    if (name == "currs") return currs;
    return nexts;
  }
};

std::map<std::string, TrackingRecord>& Records() {
  static const char key = 0;
  return runtime::Current().Local<std::map<std::string, TrackingRecord>>(
      &key, [] { return std::map<std::string, TrackingRecord>{}; });
}

TrackingRecord* Find(const Value& id) {
  const std::string* text = id.asString();
  if (!text) return nullptr;
  auto& records = Records();
  auto it = records.find(*text);
  return it == records.end() ? nullptr : &it->second;
}

ObjectStateWrapper::HandleCaller& HandleCalls() {
  static const char key = 0;
  return runtime::Current().Local<ObjectStateWrapper::HandleCaller>(
      &key, [] { return ObjectStateWrapper::HandleCaller{}; });
}

// A method call on the tracked object: script objects through their fields, engine objects through
// the layer's caller.
Values CallOn(const Value& object, std::string_view name, Values args = {}) {
  if (object.isTable() || !object.asHandle() || !HandleCalls())
    return CallMethod(object, name, std::move(args));
  return HandleCalls()(object, name, std::move(args));
}

bool IsReleasedHandle(const Value& object) {
  auto handle = object.asHandle();
  return handle && handle->isReleased();
}

// The object's boolean properties, in its list order.
Values BooleanProperties(const Value& object) {
  Values names;
  Values answer = CallOn(object, "GetProperties", {Value("boolean")});
  TablePtr list = answer.empty() ? nullptr : answer.front().asTable();
  if (!list) return names;
  for (std::int64_t i = 1, n = list->length(); i <= n; ++i) names.push_back(list->at(i));
  return names;
}

Value PresentValue(const Value& object, const Value& prop) {
  Values answer = CallOn(object, "GetScriptPropValue", {prop});
  return answer.empty() ? Value() : std::move(answer.front());
}

void FillCurrent(const TrackingRecord& record) {
  for (const Value& prop : BooleanProperties(record.obj))
    if (!prop.isAbsent()) record.currs->rawset(prop, PresentValue(record.obj, prop));
}

std::vector<std::string> RecordIds() {
  std::vector<std::string> ids;
  for (const auto& [id, record] : Records()) ids.push_back(id);
  return ids;
}

}  // namespace

const ClassPtr& ObjectStateWrapper::Class() {
  static const char key = 0;
  return runtime::Current().Local<ClassPtr>(&key, [] {
    ClassPtr c = DefineClass<ObjectStateWrapper>(ObjectClass(), std::nullopt);
    Describe<ObjectStateWrapper>(*c)
        .Method("new", [](ObjectStateWrapper& self, const Value& object) { self.Join(object); })
        .Method("Unref", [](ObjectStateWrapper& w) { w.Unref(); })
        .Method("GetPrevProp", [](ObjectStateWrapper& w, const Value& prop) { return w.GetPrevProp(prop); })
        .Method("GetCurrProp", [](ObjectStateWrapper& w, const Value& prop) { return w.GetCurrProp(prop); })
        .Method("GetNextProp", [](ObjectStateWrapper& w, const Value& prop) { return w.GetNextProp(prop); })
        .Method("SetNextProp", [](ObjectStateWrapper& w, const Value& prop, const Value& value) {
          w.SetNextProp(prop, value);
        });
    c->def("Update", [](const Values&) -> Values {
      Update();
      return {};
    });
    c->def("Reset", [](const Values&) -> Values {
      Reset();
      return {};
    });
    return c;
  });
}

std::shared_ptr<ObjectStateWrapper> ObjectStateWrapper::Make(const Value& object) {
  return ConstructAs<ObjectStateWrapper>(Class(), {object});
}

void ObjectStateWrapper::Join(const Value& object) {
  Value id;
  try {
    if (object.isTable()) {
      id = CallFirst(object.asTable()->get("GetObjectID"), {object});
    } else if (object.asHandle() && !IsReleasedHandle(object) && HandleCalls()) {
      Values answer = HandleCalls()(object, "GetObjectID", {});
      if (!answer.empty()) id = answer.front();
    }
  } catch (const Error& e) {
    ERROR(std::string("ObjectStateWrapper: ") + e.what());
  }
  if (!id.isString()) {
    ERROR("ObjectStateWrapper: the object has no identity, nothing is tracked");
    return;
  }
  if (TrackingRecord* record = Find(id)) {
    ++record->ref;
  } else {
    TrackingRecord made;
    made.obj = object;
    made.ref = 1;
    FillCurrent(made);
    Records().emplace(*id.asString(), std::move(made));
  }
  id_ = id;
}

void ObjectStateWrapper::Unref() {
  if (TrackingRecord* record = Find(id_)) {
    if (--record->ref <= 0) Records().erase(*id_.asString());
  }
  id_ = Value();
}

Value ObjectStateWrapper::Lookup(const char* part, const Value& prop) const {
  const TrackingRecord* record = Find(id_);
  if (!record || prop.isAbsent()) return {};
  return record->Part(part)->rawget(prop);
}

Value ObjectStateWrapper::GetPrevProp(const Value& prop) const {
  return Lookup("prevs", prop);
}
Value ObjectStateWrapper::GetCurrProp(const Value& prop) const {
  return Lookup("currs", prop);
}
Value ObjectStateWrapper::GetNextProp(const Value& prop) const {
  return Lookup("nexts", prop);
}

void ObjectStateWrapper::SetNextProp(const Value& prop, Value value) {
  TrackingRecord* record = Find(id_);
  if (record && !prop.isAbsent()) record->nexts->rawset(prop, std::move(value));
}

void ObjectStateWrapper::Update() {
  // The object's own operations may add or drop records meanwhile: walk the ids present at the
  // start and hold each record's parts while it is updated.
  for (const std::string& id : RecordIds()) {
    const TrackingRecord* found = Find(Value(id));
    if (!found) continue;
    const TrackingRecord record = *found;
    if (IsReleasedHandle(record.obj)) continue;
    for (const Value& prop : BooleanProperties(record.obj)) {
      if (prop.isAbsent()) continue;
      record.prevs->rawset(prop, record.currs->rawget(prop));
      record.currs->rawset(prop, PresentValue(record.obj, prop));
      Value next = record.nexts->rawget(prop);
      if (next.isAbsent()) continue;
      record.currs->rawset(prop, next);
      record.nexts->rawset(prop, Value());
      CallOn(record.obj, "SetScriptPropValue", {prop, next});
    }
  }
}

void ObjectStateWrapper::Reset() {
  for (const std::string& id : RecordIds()) {
    const TrackingRecord* found = Find(Value(id));
    if (!found) continue;
    const TrackingRecord record = *found;
    record.prevs->clear();
    record.currs->clear();
    record.nexts->clear();
    if (!IsReleasedHandle(record.obj)) FillCurrent(record);
  }
}

void ObjectStateWrapper::SetHandleCalls(HandleCaller caller) {
  HandleCalls() = std::move(caller);
}

bool ObjectStateWrapper::IsTracked(const std::string& id) {
  return Records().count(id) > 0;
}

bool ObjectStateWrapper::GetBound(std::string_view name, Value& out) const {
  if (name != "id") return false;
  out = id_;
  return true;
}

}  // namespace glimmora::core
