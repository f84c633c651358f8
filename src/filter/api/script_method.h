#pragma once
// Methods of the runtime objects scripts are handed: a script calls them with a colon
// (object:Name(...)) or a dot (object.Name(...)); the receiver, when given, is dropped before the body
// sees the arguments.
#include <functional>
#include <string>
#include <utility>

#include "value/call_results.h"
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

// A module function: called with a dot, or with a colon on its module (dropped likewise).
inline void AddFunction(const value::TablePtr& module, const std::string& name, MethodBody body) {
  AddMethod(module, name, std::move(body));
}

// The n-th argument as a number, text or table; absent when it is not one.
std::optional<double> NumberArg(const value::Values& args, std::size_t n);
const std::string* TextArg(const value::Values& args, std::size_t n);
std::optional<double> NumberArg(value::Args args, std::size_t n);

}  // namespace glimmora::filter
