// The recognition component's stored members (Enable, Mode, ShareCV and Type, the bit set of result
// types), which scene bundles set.
#include "platform/tamrixcore/value_convert.h"
#include "platform/vision/recognition_component.h"
#include "value/bound_value.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::vision {
namespace {

// Wraps a typed getter and setter as a NativeMember. The casts are unchecked, so the result
// belongs only in the class record of RecognitionComponent or of a class derived from it.
template <class Get, class Set>
value::NativeMember Member(const char* name, value::NativeType kind, Get get, Set set) {
  value::NativeMember member;
  member.name = name;
  member.kind = kind;
  member.get = [get](const value::NativeObject& o) {
    return get(static_cast<const RecognitionComponent&>(o));
  };
  member.set = [set](value::NativeObject& o, const value::Value& v) {
    return set(static_cast<RecognitionComponent&>(o), v);
  };
  return member;
}

// Writes the flag only when the value converts to a boolean; otherwise the flag keeps its old
// value and the answer is false.
bool SetFlag(bool& flag, const value::Value& v) {
  const std::optional<bool> on = tamrixcore::ToBoolean(v);
  if (on) flag = *on;
  return on.has_value();
}

}  // namespace

void BindRecognitionMembers(value::ClassTable& classes) {
  auto& members = classes.Install(RecognitionComponent::Type());
  using T = value::NativeType;
  members.add(Member(
      "Enable", T::DT_BOOL, [](const RecognitionComponent& c) { return value::Bool(c.Enable); },
      [](RecognitionComponent& c, const value::Value& v) { return SetFlag(c.Enable, v); }));
  members.add(Member(
      "ShareCV", T::DT_BOOL, [](const RecognitionComponent& c) { return value::Bool(c.ShareCV); },
      [](RecognitionComponent& c, const value::Value& v) { return SetFlag(c.ShareCV, v); }));
  members.add(Member(
      "Mode", T::DT_INT, [](const RecognitionComponent& c) { return value::Int(c.Mode); },
      [](RecognitionComponent& c, const value::Value& v) {
        // Same rule as SetFlag: a value that does not convert leaves Mode as it was and answers
        // false.
        const std::optional<int> n = value::Bound<int>::From(v);  // a whole number within int
        if (n) c.Mode = *n;
        return n.has_value();
      }));
  members.add(Member(
      "Type", T::DT_INT, [](const RecognitionComponent& c) { return value::Int(c.GetDetectTypes()); },
      [](RecognitionComponent& c, const value::Value& v) {
        // Taken as 64 bits, the width of types_, where Mode is an int. The bits are stored as
        // given, with no check against the cv constants.
        const std::optional<std::int64_t> n = value::Bound<std::int64_t>::From(v);
        if (n) c.SetDetectTypes(*n);
        return n.has_value();
      }));
}

}  // namespace glimmora::vision
