#pragma once
// Utility (the script module "halvine3d.utility"): CreateInovation(target, method) makes a callable
// that calls `method` with `target` first, then its own arguments, and answers what `method`
// answers. The receivers register their methods with the event observer through it.
#include <functional>
#include <utility>

#include "value/value.h"

namespace glimmora::avatar::halvine3d {

// The C++ form: `method` is a member function (or any callable taking the target first).
template <class Target, class Method>
auto CreateInovation(Target target, Method method) {
  return [target = std::move(target), method = std::move(method)](auto&&... args) -> decltype(auto) {
    return std::invoke(method, target, std::forward<decltype(args)>(args)...);
  };
}

// The dynamic form: a function value over a target value and a function value.
value::Value CreateInovationValue(value::Value target, value::Value method);

// The module table {CreateInovation = function(target, method)}.
value::Value UtilityTable();

}  // namespace glimmora::avatar::halvine3d
