#pragma once
// Script classes described with the class builder (value/class_builder.h): their operations take
// typed arguments, converted by the signature, a wrong kind refused and logged with the operation's
// name and the argument's position in the runtime's class table.
//
//   core::Describe<ActorNode>(*cls)
//       .Method("SetName", [](ActorNode& self, const Value& name) { self.SetName(name); })
//       .Function("cast", [](const ClassPtr& cls, const TablePtr& record) { ... });
#include <string>
#include <utility>

#include "core/value_names.h"
#include "value/class_builder.h"
#include "value/class_record.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::core {

// The class table of the current runtime.
value::ClassTable& ScriptClasses();

template <class T = Table>
value::ClassBuilder<T> Describe(ClassRecord& cls) {
  return value::ClassBuilder<T>(ScriptClasses(), cls);
}

// A function of no receiver, its arguments converted by its signature; refusals name it.
template <class F>
FunctionPtr BindFunction(std::string name, F f) {
  std::string where = name;
  return value::BindFunction(ScriptClasses(), std::move(where), std::move(name), std::move(f));
}

}  // namespace glimmora::core
