#pragma once
// A drawable made by the post-effect host: a mesh (none: the built-in quad) and, for the push form
// of effects, the material it was made with.
#include "platform/gpu/handles.h"

namespace glimmora::gpu {

struct RenderObject {
  MeshHandle mesh;          // none: the built-in full-screen quad
  MaterialHandle material;  // the push form's own material; none for the pass form
  // The full-screen quad samples render-target textures upright (they are stored bottom-up).
  bool flip = true;
  // False only for what a failed creation answers (no mesh, no material, no quad).
  explicit operator bool() const { return mesh || material || flip; }
};

}  // namespace glimmora::gpu
