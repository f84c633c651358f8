#pragma once
// The component-type numbers that scene bundles store in ComponentType choices (the "content_type"
// of "GetComponent"): 4 the render, 7 the transform, 9 the rigid-body, 24 the animation and 25 the
// frame-animation component. The engine numbers its kinds otherwise (from CT_TRANSFORM = 100), so
// every stored number goes through this one map before it reaches the engine.
#include <cstdint>
#include <optional>

#include "platform/tamrixcore/engine_constants.h"

namespace glimmora::blueprint {

// The engine's kind for a stored number; none for a number the choice does not offer.
std::optional<tamrixcore::ComponentType> EngineComponentType(std::int64_t stored);

}  // namespace glimmora::blueprint
