#pragma once
// emptyimage: one shared, fully transparent texture of 4 x 1 pixels (PF_R8G8B8A8, every pixel
// (0, 0, 0, 0), clamped to its edges, linear filtering) that features show where a texture is needed
// but nothing is to be seen yet. Each Initialize builds a new one; GetImage answers the newest, and
// holders of an older one go on using theirs. Kept per runtime.
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::render::emptyimage {

inline constexpr int kWidth = 4;
inline constexpr int kHeight = 1;

// Builds the runtime's empty image with its engine.
void Initialize(runtime::Runtime& runtime);
// The runtime's empty image; null before its first Initialize.
tamrixcore::TexturePtr GetImage(runtime::Runtime& runtime);

}  // namespace glimmora::render::emptyimage
