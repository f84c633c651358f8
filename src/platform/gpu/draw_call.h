#pragma once
// What one draw needs. The device draws at once, so every draw uses the values in force when it is
// issued: material parameters changed after a draw affect only later draws.
#include <optional>
#include "platform/gpu/handles.h"
#include "platform/gpu/render_target_types.h"

#include "maths/maths.h"
#include "platform/gpu/uniform_value.h"
#include "platform/material_text/render_state.h"

namespace glimmora::gpu {

struct DrawCall {
  MaterialHandle material;
  ParameterList parameters;                       // this draw only; over the material's own values
  MeshHandle mesh;                                // none: the built-in quad
  maths::Matrix44 mvp = maths::Matrix44(1.0f);    // MATRIX_MVP
  RenderTargetHandle target;                      // none: the output (host frame buffer when embedded)
  Viewport viewport;                              // width 0: the whole target
  maths::Matrix44 world = maths::Matrix44(1.0f);  // MATRIX_WORLD: the model-to-world matrix
  // Blending of this draw in place of the material's (a render that chooses its blend factors).
  std::optional<material_text::BlendState> blend = std::nullopt;
  // Only this part of the mesh (kept within it); none: the whole mesh.
  std::optional<DrawRange> range = std::nullopt;
};

// A post-effect style pass: the built-in quad over the whole target, with input textures bound to
// named sampler slots. The quad is flipped by default so that render-target textures (stored
// bottom-up, as GL stores them) are copied upright.
struct FullScreenPass {
  MaterialHandle material;
  std::vector<std::pair<std::string, TextureHandle>> inputs;
  ParameterList parameters;
  RenderTargetHandle target;
  bool flip = true;
};

}  // namespace glimmora::gpu
