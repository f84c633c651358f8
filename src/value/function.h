#pragma once
// Callables of the dynamic layer: a named std::function behind a shared handle. A call takes its
// arguments as a list (a method takes its receiver first) and gives any number of results.
//
// A function may also have a direct body, which reads its arguments from a span and writes its results
// into a Results buffer: calling it through Call(f, args, results) allocates nothing. Such a function
// keeps a list body too (an adapter), so every caller of `body` still works; and calling a function
// without a direct body the direct way goes through its list body.
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "value/call_results.h"
#include "value/value.h"

namespace glimmora::value {

// The arguments of a direct call, receiver first for methods.
using Args = std::span<const Value>;
using DirectBody = std::function<void(Args args, Results& results)>;

struct FunctionObject {
  std::string name;
  std::function<Values(const Values& args)> body;
  DirectBody direct;  // empty for functions made with a list body only
};

inline FunctionPtr MakeFunction(std::string name, std::function<Values(const Values&)> body) {
  return std::make_shared<const FunctionObject>(FunctionObject{std::move(name), std::move(body), {}});
}
// A function with a direct body (and the list body that adapts it).
FunctionPtr MakeDirectFunction(std::string name, DirectBody direct);

// Calls a function value; calling anything else raises "attempt to call a <kind> value".
Values Call(const Value& function, const Values& args);
// The same call writing into `results` (cleared first); allocation-free for direct bodies.
void Call(const Value& function, Args args, Results& results);
// The same call of a function the caller keeps alive until it returns.
void CallKept(const FunctionObject& function, Args args, Results& results);
// The first result of a call, or absent.
Value CallFirst(const Value& function, const Values& args);

// The argument at a position (0-based), absent past the end.
inline const Value& Arg(const Values& args, size_t i) {
  return i < args.size() ? args[i] : Nil();
}
inline const Value& Arg(Args args, size_t i) {
  return i < args.size() ? args[i] : Nil();
}

}  // namespace glimmora::value
