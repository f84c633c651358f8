#pragma once
// The arguments of the video page's host entries, bound by the entry's signature: PageEntry(name, f)
// makes the entry's body from a callable whose parameters say what each argument must be
//   std::int64_t                    a whole number
//   double                          a number
//   std::string                     a text
//   std::optional<std::string>      a text, or nothing when the argument is absent (nil)
//   maths::vector2                  a position: a two-component vector, or a list of two numbers
//   std::optional<maths::vector4>   a colour: a four-component vector or a list of four numbers;
//                                   nothing when the argument is absent (nil)
//   value::Truthy                   any value, by its truth
//   const value::Value&             any value, as it is
// An argument of the wrong kind throws EntryArgumentError ("Name: argument 2 is not a text"), which
// the page turns into a logged error and no answer; the callable's result is the entry's answer (a
// bool answers itself, void answers nothing).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "maths/maths.h"
#include "value/bound_value.h"
#include "value/class_builder.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::pages::cutter {

struct EntryArgumentError {
  std::string what;
};

namespace entry_arguments {

[[noreturn]] void Refuse(std::size_t position, const char* entry, const char* kind);
std::optional<maths::vector2> PositionOf(const value::Value& argument);
std::optional<maths::vector4> ColourOf(const value::Value& argument);

template <class P>
struct Kind;
template <>
struct Kind<std::int64_t> {
  static std::int64_t From(const value::Value& v, std::size_t at, const char* entry) {
    if (const std::optional<std::int64_t> whole = v.asInteger()) return *whole;
    Refuse(at, entry, "a whole number");
  }
};
template <>
struct Kind<double> {
  static double From(const value::Value& v, std::size_t at, const char* entry) {
    if (const std::optional<double> number = v.asNumber()) return *number;
    Refuse(at, entry, "a number");
  }
};
template <>
struct Kind<std::string> {
  static std::string From(const value::Value& v, std::size_t at, const char* entry) {
    if (const std::string* text = v.asString()) return *text;
    Refuse(at, entry, "a text");
  }
};
template <>
struct Kind<std::optional<std::string>> {
  static std::optional<std::string> From(const value::Value& v, std::size_t at, const char* entry) {
    if (v.isNil()) return std::nullopt;
    return Kind<std::string>::From(v, at, entry);
  }
};
template <>
struct Kind<maths::vector2> {
  static maths::vector2 From(const value::Value& v, std::size_t at, const char* entry) {
    if (const std::optional<maths::vector2> position = PositionOf(v)) return *position;
    Refuse(at, entry, "a position (a list of two numbers)");
  }
};
template <>
struct Kind<std::optional<maths::vector4>> {
  static std::optional<maths::vector4> From(const value::Value& v, std::size_t at, const char* entry) {
    if (v.isNil()) return std::nullopt;
    if (const std::optional<maths::vector4> colour = ColourOf(v)) return colour;
    Refuse(at, entry, "a colour (a list of four numbers)");
  }
};
template <>
struct Kind<value::Truthy> {
  static value::Truthy From(const value::Value& v, std::size_t, const char*) {
    return value::Truthy{v.truthy()};
  }
};
template <>
struct Kind<value::Value> {
  static value::Value From(const value::Value& v, std::size_t, const char*) { return v; }
};

template <class R, class... Ps, class F, std::size_t... I>
value::Values Call(const F& f, [[maybe_unused]] const value::Values& args, [[maybe_unused]] const char* entry,
                   std::index_sequence<I...>) {
  // Converted in order, so the first argument of the wrong kind is the one refused.
  std::tuple<std::remove_cvref_t<Ps>...> held{
      Kind<std::remove_cvref_t<Ps>>::From(I < args.size() ? args[I] : value::Nil(), I, entry)...};
  if constexpr (std::is_void_v<R>) {
    std::apply(f, held);
    return {};
  } else if constexpr (std::is_same_v<R, value::Values>) {
    return std::apply(f, held);
  } else {
    return {value::BoundOf<R>::To(std::apply(f, held))};
  }
}

template <class F, class R, class Tuple>
struct Entry;
template <class F, class R, class... Ps>
struct Entry<F, R, std::tuple<Ps...>> {
  static value::Values Call(const F& f, const value::Values& args, const char* entry) {
    return entry_arguments::Call<R, Ps...>(f, args, entry, std::index_sequence_for<Ps...>{});
  }
};

}  // namespace entry_arguments

template <class F>
std::function<value::Values(const value::Values&)> TypedEntry(const char* entry, F f) {
  using Signature = value::binding::FreeSignature<F>;
  return [entry, f = std::move(f)](const value::Values& args) {
    return entry_arguments::Entry<F, typename Signature::Result, typename Signature::Params>::Call(f, args,
                                                                                                   entry);
  };
}

}  // namespace glimmora::pages::cutter
