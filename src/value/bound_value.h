#pragma once
// Bound<P>: how a C++ type crosses the dynamic layer, for the class builder (value/class_builder.h).
// For each parameter, field and result type of a bound operation or member it says
//   - From(value): the C++ value, or nothing when the value is of the wrong kind or out of the type's
//     range (never narrowed: 2^40 is no int32, 1.5 no integer, a text no number);
//   - To(x): the value a result or a member read gives;
//   - Expected(): what a refusal message says was expected ("an integer from 0 to 255");
//   - kKind: the member kind a field of that type has.
// Integers take integer values and numbers with an integral value; numbers take both; booleans,
// texts, maths values, tables and functions take their own kind only. An engine object (a
// std::shared_ptr to a NativeObject class) takes a live handle of that class, and nil for "none"; a
// std::optional<P> takes an absent value as "none", anything else as P does. Value takes anything.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "value/function.h"
#include "value/native_members.h"
#include "value/native_object.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::value {

template <class P>
struct Bound;  // specialised per type below; a type without one cannot be bound

namespace detail {
template <class P>
using Plain = std::remove_cvref_t<P>;
}  // namespace detail

// Whole numbers (and enumerations, through their underlying type), range-checked.
template <class P>
requires((std::is_integral_v<P> && !std::is_same_v<P, bool>) || std::is_enum_v<P>) struct Bound<P> {
  using Whole =
      typename std::conditional_t<std::is_enum_v<P>, std::underlying_type<P>, std::type_identity<P>>::type;
  static constexpr NativeType kKind = NativeType::DT_INT;
  static std::optional<P> From(const Value& v) {
    const std::optional<std::int64_t> i = v.asInteger();
    if (!i) return std::nullopt;
    if constexpr (std::is_unsigned_v<Whole>) {
      if (*i < 0 || static_cast<std::uint64_t>(*i) > std::numeric_limits<Whole>::max()) return std::nullopt;
    } else {
      if (*i < std::numeric_limits<Whole>::min() || *i > std::numeric_limits<Whole>::max())
        return std::nullopt;
    }
    return static_cast<P>(static_cast<Whole>(*i));
  }
  static Value To(P x) { return Int(static_cast<std::int64_t>(static_cast<Whole>(x))); }
  static std::string Expected() {
    return "an integer from " + std::to_string(std::numeric_limits<Whole>::min()) + " to " +
           std::to_string(std::numeric_limits<Whole>::max());
  }
};

template <std::floating_point P>
struct Bound<P> {
  static constexpr NativeType kKind = NativeType::DT_FLOAT;
  static std::optional<P> From(const Value& v) {
    const std::optional<double> d = v.asNumber();
    if (!d) return std::nullopt;
    if constexpr (sizeof(P) < sizeof(double)) {
      if (std::isfinite(*d) && std::fabs(*d) > static_cast<double>(std::numeric_limits<P>::max()))
        return std::nullopt;
    }
    return static_cast<P>(*d);
  }
  static Value To(P x) { return Num(static_cast<double>(x)); }
  static std::string Expected() { return "a number"; }
};

template <>
struct Bound<bool> {
  static constexpr NativeType kKind = NativeType::DT_BOOL;
  static std::optional<bool> From(const Value& v) { return v.asBoolean(); }
  static Value To(bool x) { return Bool(x); }
  static std::string Expected() { return "a boolean"; }
};

template <>
struct Bound<std::string> {
  static constexpr NativeType kKind = NativeType::DT_STRING;
  static std::optional<std::string> From(const Value& v) {
    const std::string* s = v.asString();
    return s ? std::optional<std::string>(*s) : std::nullopt;
  }
  static Value To(const std::string& x) { return Value(x); }
  static std::string Expected() { return "a text"; }
};

// Maths values of one kind each.
template <class P>
requires(std::is_same_v<P, maths::vector1> || std::is_same_v<P, maths::vector2> ||
         std::is_same_v<P, maths::vector3> || std::is_same_v<P, maths::vector4> ||
         std::is_same_v<P, maths::Quaternion> || std::is_same_v<P, maths::Color> ||
         std::is_same_v<P, maths::Matrix33> || std::is_same_v<P, maths::Matrix44>) struct Bound<P> {
  static constexpr NativeType kKind = NativeType::DT_VECTOR;
  static std::optional<P> From(const Value& v) {
    const P* x = v.as<P>();
    return x ? std::optional<P>(*x) : std::nullopt;
  }
  static Value To(const P& x) { return Value(x); }
  static std::string Expected() { return "a maths value of its kind"; }
};

// Any value, as it is.
template <>
struct Bound<Value> {
  static constexpr NativeType kKind = NativeType::DT_NONE;
  static std::optional<Value> From(const Value& v) { return v; }
  static Value To(const Value& x) { return x; }
  static std::string Expected() { return "a value"; }
};

// Any value, by its truth (as a script condition reads it: nil and false are false, all else true).
struct Truthy {
  bool on = false;
  explicit operator bool() const { return on; }
};
template <>
struct Bound<Truthy> {
  static constexpr NativeType kKind = NativeType::DT_BOOL;
  static std::optional<Truthy> From(const Value& v) { return Truthy{v.truthy()}; }
  static Value To(Truthy x) { return Bool(x.on); }
  static std::string Expected() { return "a value"; }
};

template <>
struct Bound<TablePtr> {
  static constexpr NativeType kKind = NativeType::DT_OBJECT;
  static std::optional<TablePtr> From(const Value& v) {
    if (v.isAbsent()) return TablePtr();
    if (TablePtr t = v.asTable()) return t;
    return std::nullopt;
  }
  static Value To(const TablePtr& x) { return x ? Value(x) : Value(); }
  static std::string Expected() { return "a table or nil"; }
};

template <>
struct Bound<FunctionPtr> {
  static constexpr NativeType kKind = NativeType::DT_OBJECT;
  static std::optional<FunctionPtr> From(const Value& v) {
    if (v.isAbsent()) return FunctionPtr();
    if (FunctionPtr f = v.asFunction()) return f;
    return std::nullopt;
  }
  static Value To(const FunctionPtr& x) { return x ? Value(x) : Value(); }
  static std::string Expected() { return "a function or nil"; }
};

// Engine objects: a live handle of the class (or of a class derived from it), or nil for none.
template <class O>
requires std::derived_from<O, NativeObject>
struct Bound<std::shared_ptr<O>> {
  static constexpr NativeType kKind = NativeType::DT_OBJECT;
  static std::optional<std::shared_ptr<O>> From(const Value& v) {
    if (v.isAbsent()) return std::shared_ptr<O>();
    NativePtr handle = v.asHandle();
    if (!handle) return std::nullopt;
    if (handle->isReleased()) return std::shared_ptr<O>();  // a released object is nil
    auto typed = std::dynamic_pointer_cast<O>(handle);
    if (!typed) return std::nullopt;
    return typed;
  }
  static Value To(const std::shared_ptr<O>& x) {
    return x ? Value(std::const_pointer_cast<std::remove_const_t<O>>(x)) : Value();
  }
  static std::string Expected() { return "an engine object or nil"; }
};

// Tables of a C++ class (a script class's objects, class records): a table of that class, or nil
// for none.
template <class O>
requires(std::derived_from<O, Table> && !std::is_same_v<O, Table>) struct Bound<std::shared_ptr<O>> {
  static constexpr NativeType kKind = NativeType::DT_OBJECT;
  static std::optional<std::shared_ptr<O>> From(const Value& v) {
    if (v.isAbsent()) return std::shared_ptr<O>();
    auto typed = std::dynamic_pointer_cast<O>(v.asTable());
    if (!typed) return std::nullopt;
    return typed;
  }
  static Value To(const std::shared_ptr<O>& x) {
    return x ? Value(std::static_pointer_cast<Table>(std::const_pointer_cast<std::remove_const_t<O>>(x)))
             : Value();
  }
  static std::string Expected() { return "a table of its class or nil"; }
};

// An optional parameter: absent is "none".
template <class P>
struct Bound<std::optional<P>> {
  static constexpr NativeType kKind = Bound<P>::kKind;
  static std::optional<std::optional<P>> From(const Value& v) {
    if (v.isAbsent()) return std::optional<P>();
    std::optional<P> x = Bound<P>::From(v);
    if (!x) return std::nullopt;
    return x;
  }
  static Value To(const std::optional<P>& x) { return x ? Bound<P>::To(*x) : Value(); }
  static std::string Expected() { return Bound<P>::Expected() + " or nil"; }
};

// The binding of a parameter or field type: references and cv-qualifiers off, a text view read as a
// text.
template <class P>
using BoundOf = Bound<
    std::conditional_t<std::is_same_v<detail::Plain<P>, std::string_view>, std::string, detail::Plain<P>>>;

namespace detail {
template <class P>
void UnpackOne(const Value& v, P& out) {
  if (auto x = BoundOf<P>::From(v)) out = std::move(*x);
}
}  // namespace detail

// The arguments of a call, in order, into typed places (what a constructor's list of stored fields
// or a host entry's arguments take): each place takes its argument converted as its type converts
// it (bound_value.h) and keeps what it held when the argument is of another kind. So a Value takes
// its argument as it is, a Truthy its truth, a std::optional<P> the argument as P or nothing, and a
// plain `double strength = 0` stays 0 for an argument that is no number. Missing arguments are
// absent.
template <class... Out>
void Unpack(std::span<const Value> args, Out&... out) {
  std::size_t i = 0;
  ((detail::UnpackOne(i < args.size() ? args[i] : Nil(), out), ++i), ...);
}

}  // namespace glimmora::value
