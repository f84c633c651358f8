#include "render/materials/scenetimerender.h"

#include "render/materials/parameter_slots.h"

namespace glimmora::render::scenetimerender {

void Initialize() {
  RegisterAndPublish(tamrixcore::UNIFORM, kSlots);
}

}  // namespace glimmora::render::scenetimerender
