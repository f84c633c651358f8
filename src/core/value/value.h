#pragma once
// Value: the one tagged value of the dynamic layer.
//
// Kinds are closed (Kind::Count). Absent (Nil), false, 0 and "0" are distinct; integer (int64) and
// number (double) are distinct kinds, although they compare equal by value as the script side does
// (1 == 1.0). Tables, objects and class records are all the kind Table: an object is a table whose
// class link is set, a class record is a table of type ClassRecord. Maths values are held inline,
// matrices in an immutable shared box so that the value stays small.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/value/native_object.h"
#include "platform/maths/maths.h"

namespace glimmora::core {

class Table;
class ClassRecord;
struct FunctionObject;
class Value;

using TablePtr = std::shared_ptr<Table>;
using ClassPtr = std::shared_ptr<ClassRecord>;
using FunctionPtr = std::shared_ptr<const FunctionObject>;
using Values = std::vector<Value>;

enum class Kind : std::uint8_t {
  Nil,
  Boolean,
  Integer,
  Number,
  String,
  Table,
  Function,
  Handle,
  Vector1,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Matrix33,
  Matrix44,
  Count
};

std::string_view KindName(Kind kind);

class Value {
 public:
  Value() = default;  // absent

  static Value boolean(bool b) { return Value(Storage(std::in_place_index<1>, b)); }
  static Value integer(std::int64_t i) { return Value(Storage(std::in_place_index<2>, i)); }
  static Value number(double d) { return Value(Storage(std::in_place_index<3>, d)); }
  static Value string(std::string s) { return Value(Storage(std::in_place_index<4>, std::move(s))); }

  Value(std::string s) : data_(std::in_place_index<4>, std::move(s)) {}
  Value(std::string_view s) : data_(std::in_place_index<4>, std::string(s)) {}
  Value(const char* s) : data_(std::in_place_index<4>, std::string(s)) {}
  template <class T, std::enable_if_t<std::is_base_of_v<Table, T>, int> = 0>
  Value(std::shared_ptr<T> t) {
    if (t) data_.emplace<5>(std::static_pointer_cast<Table>(std::move(t)));
  }
  Value(FunctionPtr f) {
    if (f) data_.emplace<6>(std::move(f));
  }
  template <class T, std::enable_if_t<std::is_base_of_v<NativeObject, T>, int> = 0>
  Value(std::shared_ptr<T> h) {
    if (h) data_.emplace<7>(std::static_pointer_cast<NativeObject>(std::move(h)));
  }
  Value(maths::vector1 v) : data_(v) {}
  Value(maths::vector2 v) : data_(v) {}
  Value(maths::vector3 v) : data_(v) {}
  Value(maths::vector4 v) : data_(v) {}
  Value(maths::Quaternion q) : data_(q) {}
  Value(maths::Color c) : data_(c) {}
  Value(const maths::Matrix33& m) : data_(std::make_shared<const maths::Matrix33>(m)) {}
  Value(const maths::Matrix44& m) : data_(std::make_shared<const maths::Matrix44>(m)) {}
  // No implicit bool, int or double: say which kind is meant.
  Value(bool) = delete;
  Value(int) = delete;
  Value(double) = delete;

  Kind kind() const noexcept { return static_cast<Kind>(data_.index()); }
  bool isAbsent() const noexcept { return data_.index() == 0; }
  // Absent, or an engine handle whose native object has been released.
  bool isNil() const noexcept;
  // Script truth: everything but absent and false.
  bool truthy() const noexcept { return !isAbsent() && !(kind() == Kind::Boolean && !std::get<1>(data_)); }

  bool isBoolean() const noexcept { return kind() == Kind::Boolean; }
  bool isInteger() const noexcept { return kind() == Kind::Integer; }
  bool isNumber() const noexcept { return kind() == Kind::Number; }
  bool isNumeric() const noexcept { return isInteger() || isNumber(); }
  bool isString() const noexcept { return kind() == Kind::String; }
  bool isTable() const noexcept { return kind() == Kind::Table; }
  bool isFunction() const noexcept { return kind() == Kind::Function; }
  bool isHandle() const noexcept { return kind() == Kind::Handle; }
  // A table linked to a class record (an object), or a class record.
  bool isObject() const noexcept;
  bool isClass() const noexcept;

  std::optional<bool> asBoolean() const noexcept;
  std::optional<std::int64_t> asInteger() const noexcept;  // integers, and numbers with an integral value
  std::optional<double> asNumber() const noexcept;         // integers and numbers as double
  const std::string* asString() const noexcept;
  // Reference accessors answer copies, so that reading from a temporary value is safe.
  TablePtr asTable() const noexcept;
  ClassPtr asClass() const noexcept;
  FunctionPtr asFunction() const noexcept;
  NativePtr asHandle() const noexcept;
  // Borrowing forms for hot paths; never call them on a temporary.
  const Table* tablePointer() const noexcept;
  template <class T>
  std::shared_ptr<T> asHandleOf() const noexcept {
    return std::dynamic_pointer_cast<T>(asHandle());
  }
  template <class T>
  const T* as() const noexcept;  // maths values by type

  // Same kind and value; integers and numbers compare by value; references by identity.
  friend bool operator==(const Value& a, const Value& b) noexcept;

  // Identity of a reference value (table, function, handle), null for the others.
  const void* address() const noexcept;

 private:
  using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, TablePtr, FunctionPtr,
                               NativePtr, maths::vector1, maths::vector2, maths::vector3, maths::vector4,
                               maths::Quaternion, maths::Color, std::shared_ptr<const maths::Matrix33>,
                               std::shared_ptr<const maths::Matrix44>>;
  static_assert(std::variant_size_v<Storage> == static_cast<size_t>(Kind::Count));
  explicit Value(Storage s) : data_(std::move(s)) {}
  Storage data_;

  friend class Table;
};

template <class T>
const T* Value::as() const noexcept {
  if constexpr (std::is_same_v<T, maths::Matrix33>) {
    auto p = std::get_if<14>(&data_);
    return p ? p->get() : nullptr;
  } else if constexpr (std::is_same_v<T, maths::Matrix44>) {
    auto p = std::get_if<15>(&data_);
    return p ? p->get() : nullptr;
  } else {
    return std::get_if<T>(&data_);
  }
}

// Hashing and equality for values used as map keys outside tables: texts by content, numbers by
// value (an integral number hashes as the integer), references by identity.
struct ValueHash {
  size_t operator()(const Value& v) const noexcept;
};
struct ValueKeyEqual {
  bool operator()(const Value& a, const Value& b) const noexcept { return a == b; }
};

// Shorthands for the common scalar kinds.
inline Value Bool(bool b) {
  return Value::boolean(b);
}
inline Value Int(std::int64_t i) {
  return Value::integer(i);
}
inline Value Num(double d) {
  return Value::number(d);
}
inline const Value& Nil() {
  static const Value nil;
  return nil;
}

// isNil of the object base: true for absent, and for a native handle that has lost its class binding.
inline bool isNil(const Value& v) {
  return v.isNil();
}

}  // namespace glimmora::core
