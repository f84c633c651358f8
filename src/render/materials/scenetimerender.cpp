#include "render/materials/scenetimerender.h"

#include "render/materials/parameter_slots.h"

namespace glimmora::render::scenetimerender {

void Initialize() {
  RegisterAndPublish(engine::UNIFORM, kSlots);
}

}  // namespace glimmora::render::scenetimerender
