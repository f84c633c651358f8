/*
 * Turns the results of the recognition, cat-face and classify components into event records, and
 * adds operations to the first two classes. Each update hook compares the current results with
 * what it pushed for the same content path in the update before: what is present is pushed with
 * its data, and what has vanished is pushed once as a release. That memory is kept per runtime and
 * per path, and the install functions register a callback that erases a path's entry. The face
 * queries and conversions keep no state and read the component when they are called.
 */
#include "engine/components/detection_wrappers.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "blueprint_defined/bluedefined.h"
#include "engine/components/enhance.h"
#include "engine/components/event_bookkeeping.h"
#include "engine/components/face_records.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/operation_names.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::engine::components {
using value::Table;
using value::Value;
using vision::CatFaceComponent;
using vision::ClassifyComponent;
using vision::RecognitionComponent;
namespace VirtualEvent = blueprint_defined::Event::VirtualEvent;

namespace {

// Event types pushed in one update, each with its "not seen again" flag, in push order.
using PresenceSet = std::vector<std::pair<Value, bool>>;
using PresenceMap = std::unordered_map<std::string, PresenceSet>;

// The slot is found by the address of this function's own static key. CatFaceEvents has another
// key, so the two maps stay apart although their type is the same, even when both components share
// a content path.
PresenceMap& RecognitionEvents(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<PresenceMap>(&key, [] { return PresenceMap{}; });
}

PresenceMap& CatFaceEvents(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<PresenceMap>(&key, [] { return PresenceMap{}; });
}

// Marks a type of the last update as still present, so it gets no release record. A type that was
// not in that set is left alone: it is new and has nothing to release.
void ClearFlag(std::optional<PresenceSet>& set, const Value& type) {
  if (!set) return;
  for (auto& [t, flag] : *set)
    if (t == type) flag = false;
}

// Keeps each type once, in the order of its first push. A duplicate would give two release records
// later. The flag starts as true, which means "gone" unless the next update clears it.
void Add(PresenceSet& set, const Value& type) {
  for (const auto& [t, flag] : set)
    if (t == type) return;
  set.emplace_back(type, true);
}

// The presence algorithm shared by the recognition and cat-face hooks. faceType is the result type
// whose faces make the presence type (HasFace or HasCat); convert gives a listened type's params.
template <class Component, class Convert>
void PresenceUpdate(blueprint_events::EventDispatcher& bus, Component& component, PresenceMap& events,
                    const Value& faceType, const Value& presenceType, const Convert& convert) {
  const Value path(component.GetContentPath());
  // Dropping the set here means no release is pushed for types that vanish while nobody listens,
  // and that a later listener starts without old entries.
  if (!bus.HasCompListener(path)) {
    events.erase(component.GetContentPath());
    return;
  }
  // The set is moved out of the map before anything is pushed, so the flags are worked on in a
  // local copy. No value means that the path had no entry, and then there is nothing to release.
  std::optional<PresenceSet> previous;
  if (auto it = events.find(component.GetContentPath()); it != events.end()) {
    previous = std::move(it->second);
    events.erase(it);
  }
  PresenceSet current;
  const Value result = component.GetResult();
  // A result that is no table leaves the current set empty, so every type of the previous update
  // is released below.
  if (const Table* map = result.tablePointer()) {
    for (const auto& [type, data] : *map) {
      if (bus.HasEventListener(path, type)) {
        Value params = convert(type, data);
        ClearFlag(previous, type);
        Add(current, type);
        bus.PushEvent({path, type, params});
      }
      // Tested apart from the listener of the face type itself, so somebody who listens only to
      // the presence type still gets it.
      if (type == faceType && bus.HasEventListener(path, presenceType)) {
        Value ids = _StructFaceIdData(data);
        // Without ids the presence type is not marked as seen: if it was pushed in the last
        // update, it is released in this one.
        if (!ids.isAbsent()) {
          ClearFlag(previous, presenceType);
          Add(current, presenceType);
          bus.PushEvent({path, presenceType, ids});
        }
      }
    }
  }
  // Stored before the releases go out, and stored even when empty. Released types are not in it,
  // which is why a release is pushed only once.
  events[component.GetContentPath()] = std::move(current);
  if (previous) {
    // Example: the last update pushed cvFace and HasFace, and the result is now empty. Both flags
    // are still true, so both types are pushed with absent params. A type that is still detected
    // but has lost its listener ends up here too.
    for (const auto& [type, flag] : *previous)
      if (flag) bus.PushEvent({path, type, Value()});  // released: no listener test
  }
}

// Classify bookkeeping: action type -> person -> flag, per content path.
using PersonFlags = std::map<std::int64_t, bool>;
using ActionSet = std::map<std::int64_t, PersonFlags>;

// The ordered maps make the releases go out by ascending action type, then by ascending person.
std::unordered_map<std::string, ActionSet>& ClassifyEvents(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<std::unordered_map<std::string, ActionSet>>(
      &key, [] { return std::unordered_map<std::string, ActionSet>{}; });
}

}  // namespace

void RecognitionUpdate(runtime::Runtime& runtime, RecognitionComponent& component) {
  const maths::vector2 size = component.GetDetectSize();
  PresenceUpdate(Bus(runtime), component, RecognitionEvents(runtime),
                 value::Int(RecognitionComponent::cvFace), Value(VirtualEvent::HasFace),
                 [size](const Value& type, const Value& data) -> Value {
                   // A type that is no integer is looked up as 0. Types without a case of their
                   // own pass their data on unconverted.
                   switch (type.asInteger().value_or(0)) {
                     case RecognitionComponent::cvFace:
                       return _StructFaceData(data, size);
                     case RecognitionComponent::cvIrisDetection:
                       return _StructIrisData(data, size);
                     case RecognitionComponent::cvAdvancedLandmark:
                       return _StructAdvanceData(data, size);
                     case RecognitionComponent::cvFaceAttribution:
                       return _StructFaceAttributeData(data);
                     default:
                       return data;
                   }
                 });
}

void CatFaceUpdate(runtime::Runtime& runtime, CatFaceComponent& component) {
  PresenceUpdate(Bus(runtime), component, CatFaceEvents(runtime), value::Int(CatFaceComponent::cvCatface),
                 Value(VirtualEvent::HasCat), [](const Value&, const Value& data) { return data; });
}

void ClassifyUpdate(runtime::Runtime& runtime, ClassifyComponent& component) {
  auto& bus = Bus(runtime);
  const std::string& key = component.GetContentPath();
  const Value path(key);
  if (!bus.HasCompListener(path)) return;  // the bookkeeping stays as it was
  const maths::vector2 size = component.GetDetectSize();
  // A copy, unlike in PresenceUpdate: the stored entry stays in place until the new set replaces
  // it after the loop.
  std::optional<ActionSet> previous;
  if (auto it = ClassifyEvents(runtime).find(key); it != ClassifyEvents(runtime).end()) previous = it->second;
  ActionSet current;
  const auto persons = component.GetResult();  // a listener may feed new results meanwhile
  const auto numHand = static_cast<std::int64_t>(persons.size());
  // Persons are numbered from 1 by their position in the result, not by identity. If persons 1 and
  // 2 did actions A and B and the first one leaves, B is now an edge for person 1, while A of
  // person 1 and B of person 2 are released.
  for (std::int64_t person = 1; person <= numHand; ++person) {
    for (const auto& action : persons[static_cast<size_t>(person - 1)]) {
      const Value type = value::Int(action.ActionID);
      if (!bus.HasEventListener(path, type)) continue;
      // An edge unless the same person and action were pushed in the last update. Finding the pair
      // also clears its flag, which keeps it out of the releases below.
      bool isEdge = true;
      if (previous) {
        auto byType = previous->find(action.ActionID);
        if (byType != previous->end()) {
          auto flag = byType->second.find(person);
          if (flag != byType->second.end()) {
            flag->second = false;
            isEdge = false;
          }
        }
      }
      auto params = Table::Make();
      params->rawset("humanId", value::Int(person));
      // Rect holds three pairs: the point, the size and the index point, each normalised by the
      // detect size.
      params->rawset("point", Value(Normalise(action.Rect[0], action.Rect[1], size)));
      params->rawset("size", Value(Normalise(action.Rect[2], action.Rect[3], size)));
      params->rawset("indexPoint", Value(Normalise(action.Rect[4], action.Rect[5], size)));
      params->rawset("isHigh", value::Bool(true));
      params->rawset("isEdge", value::Bool(isEdge));
      params->rawset("isFingerUp", value::Bool(action.HandFingerUp));
      params->rawset("curType", type);
      params->rawset("numHand", value::Int(numHand));
      bus.PushEvent({path, type, Value(params)});
      // Only pushed actions are remembered, so an action nobody listened to never causes a
      // release.
      current[action.ActionID][person] = true;
    }
  }
  ClassifyEvents(runtime)[key] = current;
  if (!previous) return;
  const Value zero(maths::vector2(0.0f));
  // Flags that are still true belong to pairs that were not pushed again. Their records have zero
  // points and isHigh false, and carry neither curType nor numHand.
  for (const auto& [actionType, people] : *previous) {
    for (const auto& [person, flag] : people) {
      if (!flag) continue;
      auto params = Table::Make();
      params->rawset("humanId", value::Int(person));
      params->rawset("point", zero);
      params->rawset("size", zero);
      params->rawset("indexPoint", zero);
      params->rawset("isHigh", value::Bool(false));
      params->rawset("isEdge", value::Bool(true));
      params->rawset("isFingerUp", value::Bool(false));
      bus.PushEvent({path, value::Int(actionType), Value(params)});  // released: no listener test
    }
  }
}

// Missing or empty data is answered with the empty face record, so FaceRecord is only given a list
// with numbers in it.
Value GetFace106(const RecognitionComponent& component, std::int64_t faceId) {
  Value numbers = component.GetResultByTypeAndBodyIdx(RecognitionComponent::cvFace, faceId);
  const Table* list = numbers.tablePointer();
  if (!list || list->length() == 0) return EmptyFaceRecord();
  return FaceRecord(numbers, component.GetDetectSize());
}

Value GetAdvance134(const RecognitionComponent& component, std::int64_t faceId) {
  Value numbers = component.GetResultByTypeAndBodyIdx(RecognitionComponent::cvAdvancedLandmark, faceId);
  const Table* list = numbers.tablePointer();
  if (!list || list->length() == 0) {
    auto record = Table::Make();
    record->rawset("landmark", Value(Table::Make()));
    return Value(record);
  }
  return AdvanceRecord(numbers, component.GetDetectSize());
}

Value GetTongue(const RecognitionComponent& component, std::int64_t faceId) {
  Value numbers = component.GetResultByTypeAndBodyIdx(RecognitionComponent::cvTongueDetection, faceId);
  auto record = Table::Make();
  record->rawset("score", value::Num(NumberAt(numbers, 1)));
  record->rawset("faceId", value::Int(faceId));
  return Value(record);
}

// The eye centres taken from face points 105 and 106 are a fallback. When there is iris data, the
// record built from it is returned whole and this one is dropped; with neither, the centres are
// zero and the landmark lists empty.
Value GetIris(const RecognitionComponent& component, std::int64_t faceId) {
  const maths::vector2 size = component.GetDetectSize();
  auto record = Table::Make();
  record->rawset("leftEyeCenter", Value(maths::vector2(0.0f)));
  record->rawset("rightEyeCenter", Value(maths::vector2(0.0f)));
  record->rawset("leftEyeLankmark", Value(Table::Make()));
  record->rawset("rightEyeLankmark", Value(Table::Make()));
  Value face = component.GetResultByTypeAndBodyIdx(RecognitionComponent::cvFace, faceId);
  if (const Table* list = face.tablePointer(); list && list->length() > 0) {
    record->rawset("leftEyeCenter", Value(PairAt(face, 105, size)));
    record->rawset("rightEyeCenter", Value(PairAt(face, 106, size)));
  }
  Value iris = component.GetResultByTypeAndBodyIdx(RecognitionComponent::cvIrisDetection, faceId);
  const Table* irisList = iris.tablePointer();
  if (!irisList || irisList->length() == 0) return Value(record);
  return IrisRecord(iris, size);
}

namespace {

using FaceQuery = Value (*)(const RecognitionComponent&, std::int64_t);
constexpr std::pair<const char*, FaceQuery> kFaceQueries[] = {
    {ops::kGetFace106, &GetFace106},
    {ops::kGetAdvance134, &GetAdvance134},
    {ops::kGetTongue, &GetTongue},
    {ops::kGetIris, &GetIris},
};

// A face query as an operation of the component's class: (component, faceId) -> record. A face id
// that is no integer is refused with a logged error and answers nothing.
Operation FaceQueryOperation(const value::ClassTable& classes, const char* name, FaceQuery query) {
  // The name is captured as a bare pointer, so it must outlive the operation, as the constants in
  // the table do.
  return value::BindOperation<RecognitionComponent>(
      classes, RecognitionComponent::Type().name(), name,
      [name, query](RecognitionComponent& component, const Value& given) -> value::Values {
        const std::optional<std::int64_t> faceId = given.asInteger();
        if (!faceId) {
          corelib::LogError(std::string(name) + ": the face id " + value::ToText(given) + " is no integer");
          return {};
        }
        return {query(component, *faceId)};
      });
}

// The conversions of one result type's data (component, data) -> records or nothing; those that
// normalise points use the component's detect size.
using SizedConversion = Value (*)(const Value& data, maths::vector2 size);
using Conversion = Value (*)(const Value& data);
constexpr std::pair<const char*, SizedConversion> kSizedConversions[] = {
    {ops::kStructFaceData, &_StructFaceData},
    {ops::kStructIrisData, &_StructIrisData},
    {ops::kStructAdvanceData, &_StructAdvanceData},
};
constexpr std::pair<const char*, Conversion> kConversions[] = {
    {ops::kStructFaceAttributeData, &_StructFaceAttributeData},
};

// The operation in force before is handed in and ignored, so the new one replaces it and does not
// chain to it. The class table is captured by reference and must still exist when the installer
// runs.
template <class C, class Body>
void InstallDetectionOperation(value::ClassTable& classes, const char* name, Body body) {
  classes.InstallOperation("detection", C::Type(), name, [&classes, name, body](const Operation&) {
    return value::BindOperation<C>(classes, C::Type().name(), name, [body](C& component, const Value& data) {
      return Value(body(component, data));
    });
  });
}

// Takes the base interface so that one function serves both the recognition and the cat-face
// class.
Value FaceIds(const vision::IVisionComponent&, const Value& data) {
  return _StructFaceIdData(data);
}

void InstallConversions(value::ClassTable& classes) {
  // The init-capture copies the function pointer out of the structured binding. The detect size is
  // read at each call, so a later change of size takes effect.
  for (const auto& [name, convert] : kSizedConversions)
    InstallDetectionOperation<RecognitionComponent>(
        classes, name, [convert = convert](const RecognitionComponent& c, const Value& data) {
          return convert(data, c.GetDetectSize());
        });
  for (const auto& [name, convert] : kConversions)
    InstallDetectionOperation<RecognitionComponent>(
        classes, name,
        [convert = convert](const RecognitionComponent&, const Value& data) { return convert(data); });
  InstallDetectionOperation<RecognitionComponent>(classes, ops::kStructFaceIdData, FaceIds);
}

void InstallFaceQueries(value::ClassTable& classes) {
  for (const auto& [name, query] : kFaceQueries)
    classes.InstallOperation("recognition", RecognitionComponent::Type(), name,
                             [&classes, name = name, query = query](const Operation&) {
                               return FaceQueryOperation(classes, name, query);
                             });
}

}  // namespace

void InstallRecognitionWrapper(runtime::Runtime& runtime) {
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  EnhanceWithUpdate<RecognitionComponent>(
      runtime.Get<HookRegistry>(), [&runtime](RecognitionComponent& c) { RecognitionUpdate(runtime, c); });
  InstallFaceQueries(classes);
  InstallConversions(classes);
  // Once a path is erased, the next update finds no previous set and pushes no releases for it.
  InstallEventBookkeeping(runtime, RecognitionComponent::Type(),
                          [&runtime](const std::string& path) { RecognitionEvents(runtime).erase(path); });
}

void InstallCatFaceWrapper(runtime::Runtime& runtime) {
  EnhanceWithUpdate<CatFaceComponent>(runtime.Get<HookRegistry>(),
                                      [&runtime](CatFaceComponent& c) { CatFaceUpdate(runtime, c); });
  // Of the conversions only the face id one is added here, and there are no face queries for this
  // class.
  InstallDetectionOperation<CatFaceComponent>(runtime.Get<value::ClassTable>(), ops::kStructFaceIdData,
                                              &FaceIds);
  InstallEventBookkeeping(runtime, CatFaceComponent::Type(),
                          [&runtime](const std::string& path) { CatFaceEvents(runtime).erase(path); });
}

void InstallClassifyWrapper(runtime::Runtime& runtime) {
  EnhanceWithUpdate<ClassifyComponent>(runtime.Get<HookRegistry>(),
                                       [&runtime](ClassifyComponent& c) { ClassifyUpdate(runtime, c); });
  // After an erase the actions still going on count as new, so their next records are edges again.
  InstallEventBookkeeping(runtime, ClassifyComponent::Type(),
                          [&runtime](const std::string& path) { ClassifyEvents(runtime).erase(path); });
}

}  // namespace glimmora::engine::components
