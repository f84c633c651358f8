#pragma once
// GenerateUUID of the content manager: a new static id from the engine's own GenerateStaticID, the
// same kind of id that scenes, nodes and components carry; never repeated in the process.
#include <string>

namespace glimmora::engine {

std::string GenerateUUID();

}  // namespace glimmora::engine
