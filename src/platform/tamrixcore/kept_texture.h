#pragma once
// A picture file loaded at once into a texture that keeps its pixels on the CPU side (for readers
// of the source stream), clamped at the edges and filtered linearly.
#include <string>

#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::tamrixcore {

// The texture of the resolved file `file`, or null when the file gave no pixels.
TexturePtr LoadKeptTexture(const std::string& file);

}  // namespace glimmora::tamrixcore
