/*
 * Implements reading, comparing, hashing and calling of the tagged value. The accessors test the
 * variant's index, which equals the Kind, and answer empty or null on a mismatch instead of
 * converting, apart from the integer and number pair. Equality and ValueHash follow the same
 * rules, so equal values land in the same hash bucket.
 */
#include "core/value/value.h"

#include <cmath>
#include <limits>

#include "core/value/class_record.h"
#include "core/value/error.h"
#include "core/value/function.h"
#include "core/value/table.h"

namespace glimmora::core {

std::string_view KindName(Kind kind) {
  static constexpr std::string_view names[] = {
      "nil",     "boolean", "integer", "number",  "string",     "table", "function", "userdata",
      "vector1", "vector2", "vector3", "vector4", "Quaternion", "Color", "Matrix33", "Matrix44"};
  // Names follow the order of Kind; the assert catches a kind added without a name, though not a
  // swapped order. Kind::Count itself is not a valid argument.
  static_assert(std::size(names) == static_cast<size_t>(Kind::Count));
  return names[static_cast<size_t>(kind)];
}

// Broader than isAbsent: a released handle is nil here, yet tables still count it as a stored
// value because they test isAbsent.
bool Value::isNil() const noexcept {
  if (isAbsent()) return true;
  if (kind() == Kind::Handle) return std::get<7>(data_)->isReleased();
  return false;
}

bool Value::isObject() const noexcept {
  auto p = std::get_if<5>(&data_);
  return p && (*p)->classLink() != nullptr;
}

bool Value::isClass() const noexcept {
  auto p = std::get_if<5>(&data_);
  return p && (*p)->isClassRecord();
}

std::optional<bool> Value::asBoolean() const noexcept {
  if (auto p = std::get_if<1>(&data_)) return *p;
  return std::nullopt;
}

std::optional<std::int64_t> Value::asInteger() const noexcept {
  if (auto p = std::get_if<2>(&data_)) return *p;
  if (auto p = std::get_if<3>(&data_)) {
    double d = *p;
    // The upper bound is strict because 2^63 is exact as a double but one past the largest int64,
    // while -2^63 fits. NaN fails the floor test and infinities fail the range: 3.0 gives 3, 3.5
    // gives nothing.
    if (std::floor(d) == d && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
      return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::optional<double> Value::asNumber() const noexcept {
  if (auto p = std::get_if<2>(&data_)) return static_cast<double>(*p);
  if (auto p = std::get_if<3>(&data_)) return *p;
  return std::nullopt;
}

const std::string* Value::asString() const noexcept {
  return std::get_if<4>(&data_);
}

TablePtr Value::asTable() const noexcept {
  auto p = std::get_if<5>(&data_);
  return p ? *p : nullptr;
}

const Table* Value::tablePointer() const noexcept {
  auto p = std::get_if<5>(&data_);
  return p ? p->get() : nullptr;
}

ClassPtr Value::asClass() const noexcept {
  auto p = std::get_if<5>(&data_);
  // The class record test is what makes the static cast below valid.
  if (!p || !(*p)->isClassRecord()) return nullptr;
  return std::static_pointer_cast<ClassRecord>(*p);
}

FunctionPtr Value::asFunction() const noexcept {
  auto p = std::get_if<6>(&data_);
  return p ? *p : nullptr;
}

NativePtr Value::asHandle() const noexcept {
  auto p = std::get_if<7>(&data_);
  return p ? *p : nullptr;
}

// Table keys use this as the identity of a reference, so it holds for as long as the object lives.
const void* Value::address() const noexcept {
  switch (kind()) {
    case Kind::Table:
      return std::get<5>(data_).get();
    case Kind::Function:
      return std::get<6>(data_).get();
    case Kind::Handle:
      return std::get<7>(data_).get();
    default:
      return nullptr;
  }
}

bool operator==(const Value& a, const Value& b) noexcept {
  if (a.isNumeric() && b.isNumeric()) {
    // Two integers are compared as int64, since beyond 2^53 neighbouring ones could turn into the
    // same double.
    if (a.isInteger() && b.isInteger()) return std::get<2>(a.data_) == std::get<2>(b.data_);
    return *a.asNumber() == *b.asNumber();
  }
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    // Matrices sit behind shared pointers, and comparing the variants would compare the pointers,
    // so two boxes with equal contents need this case.
    case Kind::Matrix33:
      return *a.as<maths::Matrix33>() == *b.as<maths::Matrix33>();
    case Kind::Matrix44:
      return *a.as<maths::Matrix44>() == *b.as<maths::Matrix44>();
    default:
      return a.data_ == b.data_;
  }
}

size_t ValueHash::operator()(const Value& v) const noexcept {
  switch (v.kind()) {
    case Kind::String:
      return std::hash<std::string>{}(*v.asString());
    case Kind::Integer:
      return std::hash<std::int64_t>{}(*v.asInteger());
    case Kind::Number:
      // 3.0 equals 3, so both must hash alike; without this, a map would miss one when given the
      // other.
      if (auto i = v.asInteger()) return std::hash<std::int64_t>{}(*i);
      return std::hash<double>{}(*v.asNumber());
    case Kind::Boolean:
      return *v.asBoolean() ? 1 : 2;
    case Kind::Table:
    case Kind::Function:
    case Kind::Handle:
      return std::hash<const void*>{}(v.address());
    // Maths values hash by kind alone. Equal ones still agree, but different vectors of one kind
    // collide and are told apart by equality.
    default:
      return static_cast<size_t>(v.kind());
  }
}

Values Call(const Value& function, const Values& args) {
  // The local pointer keeps the function alive during the call, even if its body drops the last
  // other reference.
  FunctionPtr f = function.asFunction();
  if (!f) throw Error("attempt to call a " + std::string(KindName(function.kind())) + " value");
  return f->body(args);
}

// A function that returns nothing yields an absent value; results after the first are discarded.
Value CallFirst(const Value& function, const Values& args) {
  Values results = Call(function, args);
  return results.empty() ? Value() : std::move(results.front());
}

}  // namespace glimmora::core
