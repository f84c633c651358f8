#include "core/state/object_state_wrapper.h"

#include <map>
#include <memory>
#include <vector>

#include "core/logging.h"
#include "core/state/boolean_properties.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/function.h"
#include "value/native_object.h"
#include "value/table.h"

namespace glimmora::core {

// C++ providers (BooleanProperties) are called directly; every other object by name.
struct ObjectStateWrapper::TrackingRecord {
  Value obj;
  BooleanProperties* native = nullptr;
  int ref = 0;
  TablePtr prevs = Table::Make();
  TablePtr currs = Table::Make();
  TablePtr nexts = Table::Make();
};

namespace {

using TrackingRecord = ObjectStateWrapper::TrackingRecord;
using RecordPtr = std::shared_ptr<TrackingRecord>;
using RecordMap = std::map<std::string, RecordPtr>;

RecordMap& Records() {
  static const char key = 0;
  return runtime::Current().Local<RecordMap>(&key, [] { return RecordMap{}; });
}

RecordPtr Find(const Value& id) {
  const std::string* text = id.asString();
  if (!text) return nullptr;
  auto& records = Records();
  auto it = records.find(*text);
  return it == records.end() ? nullptr : it->second;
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
Values BooleanPropertyNames(const TrackingRecord& record) {
  if (record.native) return record.native->PropertyNames();
  Values names;
  Values answer = CallOn(record.obj, "GetProperties", {Value("boolean")});
  TablePtr list = answer.empty() ? nullptr : answer.front().asTable();
  if (!list) return names;
  for (std::int64_t i = 1, n = list->length(); i <= n; ++i) names.push_back(list->at(i));
  return names;
}

Value PresentValue(const TrackingRecord& record, const Value& prop) {
  if (record.native) return record.native->PropertyValue(prop);
  Values answer = CallOn(record.obj, "GetScriptPropValue", {prop});
  return answer.empty() ? Value() : std::move(answer.front());
}

void WriteValue(const TrackingRecord& record, const Value& prop, const Value& value) {
  if (record.native) {
    record.native->SetPropertyValue(prop, value);
    return;
  }
  CallOn(record.obj, "SetScriptPropValue", {prop, value});
}

void FillCurrent(const TrackingRecord& record) {
  for (const Value& prop : BooleanPropertyNames(record))
    if (!prop.isAbsent()) record.currs->rawset(prop, PresentValue(record, prop));
}

// One record's frame step: for each name of the present list, the previous value takes the current
// one, the current one the present value, and a waiting next value is made current and written.
void Advance(const TrackingRecord& record) {
  for (const Value& prop : BooleanPropertyNames(record)) {
    if (prop.isAbsent()) continue;
    record.prevs->rawset(prop, record.currs->rawget(prop));
    record.currs->rawset(prop, PresentValue(record, prop));
    Value next = record.nexts->rawget(prop);
    if (next.isAbsent()) continue;
    record.currs->rawset(prop, next);
    record.nexts->rawset(prop, Value());
    WriteValue(record, prop, next);
  }
}

// The records present now: an object's own operations may add or drop records while they are visited.
std::vector<RecordPtr> PresentRecords() {
  std::vector<RecordPtr> records;
  records.reserve(Records().size());
  for (const auto& [id, record] : Records()) records.push_back(record);
  return records;
}

Value Self(const Values& args) {
  return Arg(args, 0);
}
ObjectStateWrapper* Wrapper(const Values& args) {
  return dynamic_cast<ObjectStateWrapper*>(Self(args).asTable().get());
}

}  // namespace

const ClassPtr& ObjectStateWrapper::Class() {
  static const char key = 0;
  return runtime::Current().Local<ClassPtr>(&key, [] {
    ClassPtr c = DefineClass<ObjectStateWrapper>(
        ObjectClass(), std::nullopt,
        [](ObjectStateWrapper& self, const Values& args) { self.Join(Arg(args, 0)); });
    c->def("Unref", [](const Values& args) -> Values {
      if (auto* w = Wrapper(args)) w->Unref();
      return {};
    });
    c->def("GetPrevProp", [](const Values& args) -> Values {
      auto* w = Wrapper(args);
      return {w ? w->GetPrevProp(Arg(args, 1)) : Value()};
    });
    c->def("GetCurrProp", [](const Values& args) -> Values {
      auto* w = Wrapper(args);
      return {w ? w->GetCurrProp(Arg(args, 1)) : Value()};
    });
    c->def("GetNextProp", [](const Values& args) -> Values {
      auto* w = Wrapper(args);
      return {w ? w->GetNextProp(Arg(args, 1)) : Value()};
    });
    c->def("SetNextProp", [](const Values& args) -> Values {
      if (auto* w = Wrapper(args)) w->SetNextProp(Arg(args, 1), Arg(args, 2));
      return {};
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
  if (RecordPtr record = Find(id)) {
    ++record->ref;
    record_ = std::move(record);
  } else {
    auto made = std::make_shared<TrackingRecord>();
    made->obj = object;
    made->native = AsBooleanProperties(object);
    made->ref = 1;
    FillCurrent(*made);
    Records().emplace(*id.asString(), made);
    record_ = std::move(made);
  }
  id_ = id;
}

void ObjectStateWrapper::Unref() {
  // The record under the id may be another one by now (this one dropped, the object tracked anew).
  if (record_ && Find(id_) == record_ && --record_->ref <= 0) Records().erase(*id_.asString());
  record_ = nullptr;
  id_ = Value();
}

Value ObjectStateWrapper::GetPrevProp(const Value& prop) const {
  return record_ && !prop.isAbsent() ? record_->prevs->rawget(prop) : Value();
}
Value ObjectStateWrapper::GetCurrProp(const Value& prop) const {
  return record_ && !prop.isAbsent() ? record_->currs->rawget(prop) : Value();
}
Value ObjectStateWrapper::GetNextProp(const Value& prop) const {
  return record_ && !prop.isAbsent() ? record_->nexts->rawget(prop) : Value();
}

void ObjectStateWrapper::SetNextProp(const Value& prop, Value value) {
  if (record_ && !prop.isAbsent()) record_->nexts->rawset(prop, std::move(value));
}

bool ObjectStateWrapper::Offers(const Value& object) {
  if (isNil(object)) return false;
  if (AsBooleanProperties(object)) return true;
  if (const Table* table = object.tablePointer()) return table->get("GetProperties").isFunction();
  // Engine content answers through the layer's caller, which offers the protocol on every content.
  return object.asHandle() && static_cast<bool>(HandleCalls());
}

Values ObjectStateWrapper::CallProvider(const Value& object, std::string_view name, Values args) {
  return CallOn(object, name, std::move(args));
}

int ObjectStateWrapper::RefCount(const std::string& id) {
  RecordPtr record = Find(Value(id));
  return record ? record->ref : 0;
}

void ObjectStateWrapper::Update() {
  for (const RecordPtr& record : PresentRecords()) {
    if (IsReleasedHandle(record->obj)) continue;
    Advance(*record);
  }
}

void ObjectStateWrapper::Reset() {
  for (const RecordPtr& record : PresentRecords()) {
    record->prevs->clear();
    record->currs->clear();
    record->nexts->clear();
    if (!IsReleasedHandle(record->obj)) FillCurrent(*record);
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
