#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"

#include "platform/tamrixcore/engine.h"

namespace glimmora::render {

int UniformSlot(std::string_view name) {
  return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, name);
}

}  // namespace glimmora::render
