/*
 * Hands kSlots to the shared registering helper as uniform names; it keeps no state here.
 */
#include "render/materials/scenetimerender.h"

#include "render/materials/parameter_slots.h"

namespace glimmora::render::scenetimerender {

void Initialize(runtime::Runtime& runtime) {
  RegisterAndPublish(runtime, tamrixcore::UNIFORM, kSlots);
}

}  // namespace glimmora::render::scenetimerender
