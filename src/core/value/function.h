#pragma once
// Callables of the dynamic layer: a named std::function behind a shared handle. A call takes its
// arguments as a list (a method takes its receiver first) and gives any number of results.
#include <functional>
#include <memory>
#include <string>

#include "core/value/value.h"

namespace glimmora::core {

struct FunctionObject {
  std::string name;
  std::function<Values(const Values& args)> body;
};

inline FunctionPtr MakeFunction(std::string name, std::function<Values(const Values&)> body) {
  return std::make_shared<const FunctionObject>(FunctionObject{std::move(name), std::move(body)});
}

// Calls a function value; calling anything else raises "attempt to call a <kind> value".
Values Call(const Value& function, const Values& args);
// The first result of a call, or absent.
Value CallFirst(const Value& function, const Values& args);

// The argument at a position (0-based), absent past the end.
inline const Value& Arg(const Values& args, size_t i) {
  return i < args.size() ? args[i] : Nil();
}

}  // namespace glimmora::core
