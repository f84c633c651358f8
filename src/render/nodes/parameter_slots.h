#pragma once
// The engine's uniform parameter slots by name, as the render objects, rings and filters set them.
#include <string_view>

#include "platform/tamrixcore/tamrixcore_fwd.h"

namespace glimmora::render {

// The slot registered under the name in the material system (registering it on first use; the same
// slot on every call).
int UniformSlot(tamrixcore::IMaterialSystem& materials, std::string_view name);
// The same in the current runtime's engine.
int UniformSlot(std::string_view name);

}  // namespace glimmora::render
