#include "blueprint_nodes/engine_pins.h"

#include "core/object_model.h"
#include "platform/tamrixcore/component.h"

namespace glimmora::blueprint {

bool PassesEnginePin(const value::Value& value, const value::Value& pinType) {
  if (value.isNil() || !value.isHandle()) return false;
  return core::IsTypeOrDriverType(value, pinType);
}

std::optional<std::string> LiveContentPath(const value::Value& component) {
  if (component.isNil()) return std::nullopt;
  const auto handle = component.asHandleOf<tamrixcore::IComponent>();
  if (!handle) return std::nullopt;
  return handle->GetContentPath();
}

}  // namespace glimmora::blueprint
