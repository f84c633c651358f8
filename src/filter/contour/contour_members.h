#pragma once
// Member descriptors over the typed fields of a behaviour object: a plain value, a real with the
// editor's range, a boolean, a text, a texture file path, a choice of {name, number} pairs and lists
// (copied on get and set) with the value of a new item. Each reads and writes through a getter and a
// setter on the object's C++ class, so that values a bundle stores land in the typed fields.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/object_model.h"
#include "maths/maths.h"
#include "value/class_table_fwd.h"
#include "value/value.h"

namespace glimmora::filter::contour_members {

// Reads and writes of one member as values; `set` answers false for a value of the wrong kind.
struct Access {
  std::function<value::Value(const value::Table&)> get;
  std::function<bool(value::Table&, const value::Value&)> set;
};

value::Value Plain(Access access);  // BaseType: stored as the type of its value
value::Value Real(double low, double high, Access access);
value::Value Boolean(Access access);
value::Value Text(Access access);
// A texture file, offered from the files of the class table's TextureEntity type.
value::Value TexturePath(const value::ClassTable& classes, Access access);
value::Value Choice(const std::vector<std::pair<std::string_view, double>>& choices, Access access);
value::Value List(value::Value newItem, Access access);
value::Value PathList(value::Value newItem, Access access);

// Conversions of the field kinds.
value::Value ToValue(double v);
value::Value ToValue(bool v);
value::Value ToValue(const std::string& v);
value::Value ToValue(const maths::Color& v);
value::Value ToValue(const std::vector<std::string>& v);
value::Value ToValue(const std::vector<double>& v);
bool FromValue(const value::Value& from, double& to);
bool FromValue(const value::Value& from, bool& to);
bool FromValue(const value::Value& from, std::string& to);
bool FromValue(const value::Value& from, maths::Color& to);
bool FromValue(const value::Value& from, std::vector<std::string>& to);
bool FromValue(const value::Value& from, std::vector<double>& to);

// Access to a public field of T.
template <class T, class F>
Access Field(F T::*field) {
  return {[field](const value::Table& self) -> value::Value {
            const auto* object = dynamic_cast<const T*>(&self);
            return object ? ToValue(object->*field) : value::Value();
          },
          [field](value::Table& self, const value::Value& v) {
            auto* object = dynamic_cast<T*>(&self);
            return object && FromValue(v, object->*field);
          }};
}

// Access through an accessor pair of T.
template <class T, class R, class S>
Access Accessors(R (T::*get)() const, void (T::*set)(S)) {
  return {[get](const value::Table& self) -> value::Value {
            const auto* object = dynamic_cast<const T*>(&self);
            return object ? ToValue((object->*get)()) : value::Value();
          },
          [set](value::Table& self, const value::Value& v) {
            auto* object = dynamic_cast<T*>(&self);
            std::remove_cvref_t<S> plain{};
            if (!object || !FromValue(v, plain)) return false;
            (object->*set)(plain);
            return true;
          }};
}

}  // namespace glimmora::filter::contour_members
