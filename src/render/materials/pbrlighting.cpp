#include "render/materials/pbrlighting.h"

#include "render/materials/parameter_slots.h"

namespace glimmora::render::pbrlighting {

void Initialize() {
  RegisterAndPublish(tamrixcore::UNIFORM, kSlots);
}

}  // namespace glimmora::render::pbrlighting
