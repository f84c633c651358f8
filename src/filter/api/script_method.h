#pragma once
// Methods of the runtime objects scripts are handed: a script calls them with a colon
// (object:Name(...)) or a dot (object.Name(...)); the receiver, when given, is dropped before the body
// sees the arguments.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "value/bound_value.h"
#include "value/call_results.h"
#include "value/class_builder.h"
#include "value/function.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::filter {

using MethodBody = std::function<value::Values(const value::Values& args)>;

// The usual answers of a method body: nothing, or one value.
inline value::Values None() {
  return {};
}
inline value::Values One(value::Value value) {
  return {std::move(value)};
}

void AddMethod(const value::TablePtr& object, const std::string& name, MethodBody body);
// A method whose body reads its arguments where they lie and writes its results into the call's
// buffer: a call from a script builds no list. For the methods scripts call every frame.
using DirectMethodBody = std::function<void(value::Args args, value::Results& results)>;
void AddDirectMethod(const value::TablePtr& object, const std::string& name, DirectMethodBody body);

// The same from a callable whose parameters are filled as value::Unpack fills its places: each
// starts as its type's default (a std::optional empty, a double 0) and takes its argument when the
// argument converts (value/bound_value.h): `[](std::optional<double> strength, const value::Value& x)`.
template <class F>
requires(!std::is_convertible_v<F, MethodBody>) void AddMethod(const value::TablePtr& object,
                                                               const std::string& name, F f) {
  AddMethod(object, name, MethodBody(value::Unpacked(std::move(f))));
}
template <class F>
requires(!std::is_convertible_v<F, DirectMethodBody>) void AddDirectMethod(const value::TablePtr& object,
                                                                           const std::string& name, F f) {
  AddDirectMethod(object, name, DirectMethodBody(value::UnpackedDirect(std::move(f))));
}

// A module function: called with a dot, or with a colon on its module (dropped likewise).
inline void AddFunction(const value::TablePtr& module, const std::string& name, MethodBody body) {
  AddMethod(module, name, std::move(body));
}
template <class F>
requires(!std::is_convertible_v<F, MethodBody>) void AddFunction(const value::TablePtr& module,
                                                                 const std::string& name, F f) {
  AddMethod(module, name, MethodBody(value::Unpacked(std::move(f))));
}

// The n-th argument as a number, text or table; absent when it is not one.
std::optional<double> NumberArg(const value::Values& args, std::size_t n);
const std::string* TextArg(const value::Values& args, std::size_t n);
std::optional<double> NumberArg(value::Args args, std::size_t n);
// The n-th argument as an integer of type I: absent when it is no number, has no whole value or lies
// beyond I's range (never narrowed).
template <class I>
std::optional<I> WholeArg(value::Args args, std::size_t n) {
  return n < args.size() ? value::Bound<I>::From(args[n]) : std::nullopt;
}

}  // namespace glimmora::filter
