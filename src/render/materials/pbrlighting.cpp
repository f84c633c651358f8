/*
 * Registers the kSlots names as uniforms and publishes them, all through RegisterAndPublish.
 */
#include "render/materials/pbrlighting.h"

#include "render/materials/parameter_slots.h"

namespace glimmora::render::pbrlighting {

void Initialize(runtime::Runtime& runtime) {
  RegisterAndPublish(runtime, tamrixcore::UNIFORM, kSlots);
}

}  // namespace glimmora::render::pbrlighting
