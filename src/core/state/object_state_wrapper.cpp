#include "core/state/object_state_wrapper.h"

#include <map>
#include <memory>
#include <vector>

#include "core/logging.h"
#include "core/script_class.h"
#include "core/state/boolean_properties.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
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
  // One entry per name ever listed, in the order first seen; a name the provider no longer lists
  // keeps its entry. Positions never change, so a wrapper may keep the position of its last name.
  struct Entry {
    Value name;
    Value prev, curr, next;
  };
  std::vector<Entry> entries;

  // The position of a name's entry, or npos. `hint` is tried first.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t Find(const Value& name, std::size_t hint = npos) const {
    if (hint < entries.size() && SameName(entries[hint].name, name)) return hint;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (SameName(entries[i].name, name)) return i;
    return npos;
  }
  Entry& At(const Value& name, std::size_t hint = npos) {
    const std::size_t found = Find(name, hint);
    if (found != npos) return entries[found];
    entries.push_back({name, {}, {}, {}});
    return entries.back();
  }
  static bool SameName(const Value& a, const Value& b) {
    const std::string* x = a.asString();
    const std::string* y = b.asString();
    if (x && y) return x == y || *x == *y;
    return a == b;
  }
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

void FillCurrent(TrackingRecord& record) {
  for (const Value& prop : BooleanPropertyNames(record))
    if (!prop.isAbsent()) record.At(prop).curr = PresentValue(record, prop);
}

// One record's frame step: for each name of the present list, the previous value takes the current
// one, the current one the present value, and a waiting next value is made current and written.
void AdvanceNames(TrackingRecord& record, const Values& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Value& prop = names[i];
    if (prop.isAbsent()) continue;
    // The provider's list usually keeps its order: its i-th name is tried at entry i first.
    TrackingRecord::Entry& entry = record.At(prop, i);
    entry.prev = std::move(entry.curr);
    entry.curr = PresentValue(record, prop);
    if (entry.next.isAbsent()) continue;
    Value next = std::move(entry.next);
    entry.next = Value();
    entry.curr = next;
    WriteValue(record, prop, next);
  }
}

void Advance(TrackingRecord& record) {
  // A C++ provider's list is walked where it stands; it may not change while it is written to.
  if (record.native) return AdvanceNames(record, record.native->PropertyNames());
  AdvanceNames(record, BooleanPropertyNames(record));
}

// The records present now: an object's own operations may add or drop records while they are visited.
std::vector<RecordPtr> PresentRecords() {
  std::vector<RecordPtr> records;
  records.reserve(Records().size());
  for (const auto& [id, record] : Records()) records.push_back(record);
  return records;
}

}  // namespace

// The class's maker, a friend of the class (its initialiser joins the object's record).
ClassPtr MakeObjectStateWrapperRecord() {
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
    ObjectStateWrapper::Update();
    return {};
  });
  c->def("Reset", [](const Values&) -> Values {
    ObjectStateWrapper::Reset();
    return {};
  });
  return c;
}

void DescribeObjectStateWrapperClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<ObjectStateWrapper>(&MakeObjectStateWrapperRecord);
}

const ClassPtr& ObjectStateWrapper::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<ObjectStateWrapper>();
}

std::shared_ptr<ObjectStateWrapper> ObjectStateWrapper::Make(const value::ClassTable& classes,
                                                             const Value& object) {
  return ConstructAs<ObjectStateWrapper>(Class(classes), {object});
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

namespace {

const TrackingRecord::Entry* EntryOf(const TrackingRecord* record, const Value& prop, std::size_t& last) {
  if (!record || prop.isAbsent()) return nullptr;
  last = record->Find(prop, last);
  return last == TrackingRecord::npos ? nullptr : &record->entries[last];
}

}  // namespace

Value ObjectStateWrapper::GetPrevProp(const Value& prop) const {
  const TrackingRecord::Entry* entry = EntryOf(record_.get(), prop, lastEntry_);
  return entry ? entry->prev : Value();
}
Value ObjectStateWrapper::GetCurrProp(const Value& prop) const {
  const TrackingRecord::Entry* entry = EntryOf(record_.get(), prop, lastEntry_);
  return entry ? entry->curr : Value();
}
Value ObjectStateWrapper::GetNextProp(const Value& prop) const {
  const TrackingRecord::Entry* entry = EntryOf(record_.get(), prop, lastEntry_);
  return entry ? entry->next : Value();
}

void ObjectStateWrapper::SetNextProp(const Value& prop, Value value) {
  if (!record_ || prop.isAbsent()) return;
  // A name not listed (yet) gets its entry: the request waits until the provider lists it.
  TrackingRecord::Entry& entry = record_->At(prop, lastEntry_);
  entry.next = std::move(value);
  lastEntry_ = record_->Find(prop, lastEntry_);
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
    record->entries.clear();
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
