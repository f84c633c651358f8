/*
 * Hands names to the material system as UNIFORM slots; the shorter overload looks up the current
 * runtime's engine on every call and keeps nothing.
 */
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"

#include "platform/tamrixcore/engine.h"

namespace glimmora::render {

int UniformSlot(tamrixcore::IMaterialSystem& materials, std::string_view name) {
  return materials.NewParameterSlot(tamrixcore::UNIFORM, name);
}

int UniformSlot(std::string_view name) {
  return UniformSlot(runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem(), name);
}

}  // namespace glimmora::render
