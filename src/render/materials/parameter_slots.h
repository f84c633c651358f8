#pragma once
// Registering parameter slots with the material system, and publishing them in the shader-entity
// vocabulary: what the material modules (pbrlighting, scenetimerender, preloadservice) do at start-up.
#include <span>
#include <string_view>

#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::render {

// Registers each name as a slot of the kind in the runtime's material system and publishes it under its
// name in the runtime's shader-entity vocabulary, in the order given.
void RegisterAndPublish(runtime::Runtime& runtime, tamrixcore::ParameterSlotKind kind,
                        std::span<const std::string_view> names);
// Registers each name in the material system without publishing it.
void RegisterSlots(tamrixcore::IMaterialSystem& materials, tamrixcore::ParameterSlotKind kind,
                   std::span<const std::string_view> names);

}  // namespace glimmora::render
