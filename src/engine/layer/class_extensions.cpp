/*
 * Calls an engine object's operations by name, or tests for them, through the class table's
 * lookup. The overloads without a table use the current runtime's. A missing receiver or operation
 * raises on a call, while HasOperation answers false for both.
 */
#include "engine/layer/class_extensions.h"

#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/error.h"

namespace glimmora::engine {

value::Values CallOperation(const value::ClassTable& classes, const value::Value& self, std::string_view name,
                            value::Values args) {
  value::NativePtr object = self.asHandle();
  if (!object || object->isReleased()) throw value::Error("attempt to index a nil value");
  Operation op = classes.FindOperation(*object, name);
  if (!op) throw value::Error("attempt to call a nil value (method '" + std::string(name) + "')");
  // args is this function's own copy, so the caller's list stays as it was: {a, b} reaches the
  // operation as {self, a, b}.
  args.insert(args.begin(), self);
  return op->body(args);
}

value::Values CallOperation(const value::Value& self, std::string_view name, value::Values args) {
  return CallOperation(runtime::Current().Get<value::ClassTable>(), self, name, std::move(args));
}

bool HasOperation(const value::ClassTable& classes, const value::Value& self, std::string_view name) {
  value::NativePtr object = self.asHandle();
  return object && !object->isReleased() && classes.FindOperation(*object, name) != nullptr;
}

bool HasOperation(const value::Value& self, std::string_view name) {
  return HasOperation(runtime::Current().Get<value::ClassTable>(), self, name);
}

}  // namespace glimmora::engine
