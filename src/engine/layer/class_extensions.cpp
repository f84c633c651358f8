#include "engine/layer/class_extensions.h"

#include "core/value/error.h"
#include "engine/layer/component_steps.h"

namespace glimmora::engine {

ClassExtensions& ClassExtensions::Instance() {
  static ClassExtensions extensions;
  // The component steps the engine drives are in the table before anything can be installed.
  static const bool componentSteps = (BindComponentSteps(extensions), true);
  (void)componentSteps;
  return extensions;
}

void ClassExtensions::EngineOperation(const core::NativeTypeRecord& type, std::string name, Operation op) {
  entries_[Key{&type, std::move(name)}] = Entry{std::move(op), ""};
}

bool ClassExtensions::Install(std::string_view extension, const core::NativeTypeRecord& type,
                              std::string name, const std::function<Operation(Operation kept)>& make) {
  auto it = entries_.find(KeyView{&type, name});
  if (it != entries_.end() && it->second.owner == extension) return false;
  Operation kept = Find(&type, name);
  Operation replacement = make(std::move(kept));
  entries_[Key{&type, std::move(name)}] = Entry{std::move(replacement), std::string(extension)};
  ++installs_;
  return true;
}

Operation ClassExtensions::Find(const core::NativeTypeRecord* type, std::string_view name) const {
  for (; type; type = type->base()) {
    auto it = entries_.find(KeyView{type, name});
    if (it != entries_.end() && it->second.op) return it->second.op;
  }
  return nullptr;
}

Operation ClassExtensions::Find(const core::NativeObject& object, std::string_view name) const {
  return Find(object.RTTI(), name);
}

std::optional<std::string> ClassExtensions::OwnerOf(const core::NativeTypeRecord& type,
                                                    std::string_view name) const {
  auto it = entries_.find(KeyView{&type, name});
  if (it == entries_.end()) return std::nullopt;
  return it->second.owner;
}

core::Values CallOperation(const core::Value& self, std::string_view name, core::Values args) {
  core::NativePtr object = self.asHandle();
  if (!object || object->isReleased()) throw core::Error("attempt to index a nil value");
  Operation op = ClassExtensions::Instance().Find(*object, name);
  if (!op) throw core::Error("attempt to call a nil value (method '" + std::string(name) + "')");
  args.insert(args.begin(), self);
  return op->body(args);
}

bool HasOperation(const core::Value& self, std::string_view name) {
  core::NativePtr object = self.asHandle();
  return object && !object->isReleased() && ClassExtensions::Instance().Find(*object, name) != nullptr;
}

}  // namespace glimmora::engine
