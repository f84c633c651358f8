#pragma once
// The engine's uniform parameter slots by name, as the render objects, rings and filters set them.
#include <string_view>

namespace glimmora::render {

// The slot registered under the name (registering it on first use; the same slot on every call).
int UniformSlot(std::string_view name);

}  // namespace glimmora::render
