#include "engine/layer/class_extensions.h"

#include "core/value/class_table.h"
#include "core/value/error.h"
#include "runtime/runtime.h"

namespace glimmora::engine {

core::Values CallOperation(const core::ClassTable& classes, const core::Value& self, std::string_view name,
                           core::Values args) {
  core::NativePtr object = self.asHandle();
  if (!object || object->isReleased()) throw core::Error("attempt to index a nil value");
  Operation op = classes.FindOperation(*object, name);
  if (!op) throw core::Error("attempt to call a nil value (method '" + std::string(name) + "')");
  args.insert(args.begin(), self);
  return op->body(args);
}

core::Values CallOperation(const core::Value& self, std::string_view name, core::Values args) {
  return CallOperation(runtime::Current().Get<core::ClassTable>(), self, name, std::move(args));
}

bool HasOperation(const core::Value& self, std::string_view name) {
  core::NativePtr object = self.asHandle();
  return object && !object->isReleased() &&
         runtime::Current().Get<core::ClassTable>().FindOperation(*object, name) != nullptr;
}

}  // namespace glimmora::engine
