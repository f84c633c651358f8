#include "render/nodes/parameter_slots.h"

#include "platform/tamrixcore/engine.h"

namespace glimmora::render {

int UniformSlot(std::string_view name) {
  return tamrixcore::Engine::Instance().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, name);
}

}  // namespace glimmora::render
