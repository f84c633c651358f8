#pragma once
// Member descriptors of the face-part behaviours over a behaviour T's accessors: whole numbers
// without bounds, reals 0 to 1, check boxes, choices, image buttons, lists of real pairs and node
// references (the last read and write their field directly).
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/object_model.h"
#include "core/script_class.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::beauty::face_part_members {

template <class T>
std::shared_ptr<T> Self(const value::Value& object) {
  return std::dynamic_pointer_cast<T>(object.asTable());
}

inline value::Value ToValue(std::int64_t n) {
  return value::Int(n);
}
inline value::Value ToValue(double n) {
  return value::Num(n);
}
inline value::Value ToValue(bool b) {
  return value::Bool(b);
}
inline value::Value ToValue(value::Value v) {
  return v;
}

template <class T, class Get>
value::Value Getter(Get get) {
  return value::Value(core::BindFunction("get", [get](const value::Value& object) {
    auto self = Self<T>(object);
    return self ? ToValue(((*self).*get)()) : value::Value();
  }));
}

// What a setter answers: nothing when it took the value, false when it could not.
template <class T, class Set, class Convert>
value::Values SetConverted(const value::Value& object, const value::Value& given, Set set,
                           const Convert& convert) {
  auto self = Self<T>(object);
  auto converted = convert(given);
  if (!self || !converted) return {value::Bool(false)};
  ((*self).*set)(*converted);
  return {};
}

// Makes a setter callable by name on the class's objects; a value it cannot take answers false.
template <class T, class V, class Convert>
void DefSetter(const value::ClassPtr& cls, std::string_view name, void (T::*set)(V), Convert convert) {
  core::Describe(*cls).Function(std::string(name),
                                [set, convert](const value::Value& object, const value::Value& given) {
                                  return SetConverted<T>(object, given, set, convert);
                                });
}

// Makes a getter callable by name on the class's objects.
template <class T, class R>
void DefGetter(const value::ClassPtr& cls, std::string_view name, R (T::*get)() const) {
  core::Describe<T>(*cls).Method(std::string(name), [get](const T& self) { return ToValue((self.*get)()); });
}

// A setter taking what `convert` makes of the value (absent: refused).
template <class T, class Set, class Convert>
value::Value Setter(Set set, Convert convert) {
  return value::Value(
      core::BindFunction("set", [set, convert](const value::Value& object, const value::Value& given) {
        return SetConverted<T>(object, given, set, convert);
      }));
}

// A whole number, or a number cut towards zero; nothing for a number beyond the integers.
inline std::optional<std::int64_t> Whole(const value::Value& v) {
  if (auto i = v.asInteger()) return i;
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (auto n = v.asNumber(); n && std::isfinite(*n) && std::trunc(*n) < kLimit && std::trunc(*n) >= -kLimit)
    return static_cast<std::int64_t>(*n);
  return std::nullopt;
}
inline std::optional<double> Real(const value::Value& v) {
  return v.asNumber();
}
inline std::optional<bool> Flag(const value::Value& v) {
  if (auto b = v.asBoolean()) return b;
  if (auto n = v.asNumber()) return *n != 0.0;
  return std::nullopt;
}

template <class T>
value::Value WholeMember(std::int64_t (T::*get)() const, void (T::*set)(std::int64_t)) {
  return value::Value(
      core::Construct(core::types::ScriptTypes().IntType,
                      {value::Value(), value::Value(), Getter<T>(get), Setter<T>(set, Whole)}));
}

template <class T>
value::Value RealMember(double (T::*get)() const, void (T::*set)(double)) {
  return value::Value(
      core::Construct(core::types::ScriptTypes().FloatType,
                      {value::Num(0.0), value::Num(1.0), Getter<T>(get), Setter<T>(set, Real)}));
}

template <class T>
value::Value CheckMember(bool (T::*get)() const, void (T::*set)(bool)) {
  return value::Value(
      core::Construct(core::types::ScriptTypes().CheckBoxType, {Getter<T>(get), Setter<T>(set, Flag)}));
}

// A choice over (stored value, shown name) pairs.
template <class T>
value::Value ChoiceMember(const std::vector<std::pair<std::int64_t, std::string>>& choices,
                          std::int64_t (T::*get)() const, void (T::*set)(std::int64_t)) {
  value::TablePtr map = value::Table::Make();
  for (const auto& [stored, shown] : choices) map->rawset(value::Int(stored), value::Value(shown));
  return value::Value(core::Construct(core::types::ScriptTypes().ComboType,
                                      {value::Value(map), Getter<T>(get), Setter<T>(set, Whole)}));
}

// The "FaceID" choice: shows "0", "1", "2" and stores 1, 2, 3.
template <class T>
value::Value FaceChoiceMember(std::int64_t (T::*get)() const, void (T::*set)(std::int64_t)) {
  return ChoiceMember<T>({{1, "0"}, {2, "1"}, {3, "2"}}, get, set);
}

struct ImageButton {
  std::string textName;  // empty: none
  std::string icon;
  std::string tip;
  bool sameline = false;
};

template <class T>
value::Value ImageButtonMember(const ImageButton& button, bool (T::*get)() const, void (T::*set)(bool)) {
  value::TablePtr info = value::Table::Make();
  if (!button.textName.empty()) info->rawset("textName", value::Value(button.textName));
  info->rawset("icon", value::Value(button.icon));
  info->rawset("size", value::Value(value::Table::List({value::Int(30), value::Int(30)})));
  info->rawset("tip", value::Value(button.tip));
  info->rawset("sameline", value::Bool(button.sameline));
  return value::Value(core::Construct(core::types::ScriptTypes().ImageButtonType,
                                      {value::Value(info), Getter<T>(get), Setter<T>(set, Flag)}));
}

// A list of real tuples of `dimension` numbers.
template <class T>
value::Value TupleListMember(std::int64_t dimension, value::Value (T::*get)() const,
                             void (T::*set)(const value::Value&)) {
  auto keep = [](const value::Value& v) { return std::optional<value::Value>(v); };
  return value::Value(core::Construct(core::types::ScriptTypes().FloatArrayType,
                                      {value::Int(dimension), Getter<T>(get), Setter<T>(set, keep)}));
}

// A reference to objects of a native type (a node, a render component).
inline value::Value ReferenceMember(const value::NativeTypeRecord& record) {
  return value::Value(core::Construct(
      core::types::ScriptTypes().ReferenceType,
      {value::Value(std::const_pointer_cast<value::NativeObject>(record.weak_from_this().lock()))}));
}

}  // namespace glimmora::beauty::face_part_members
