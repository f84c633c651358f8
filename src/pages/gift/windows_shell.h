#pragma once
// The gift player's shell on Windows: a scene of its own that draws after every gift scene and shows
// the colour of its own render target full screen on the main window.
//
//   scene "WindowsShellScene" (CreateScene) at sequence kSequence;
//   node "WindowsCamera": a camera of real-camera projection (near 0.01, far 20) from (0, 0, 1) towards
//     (0, 0, -1), up (0, 1, 0), recalculated and activated, no target (the main window);
//   a node whose render draws blit_material_forward_path of defiend over a mesh of RM_TRIANGLES made
//     from the built-in quad's streams (QuadVertexMetadata(true, false));
//   the shell target: 2D, ST_SWAP_UNIQUE, the framework's viewport and resolution, a depth-stencil
//     attachment (24 and 8 bits) and a colour attachment 0, made; the quad's TEXTURE_DIFFUSE is that
//     colour attachment.
// The gifts draw into the target the host hands the entry, not into the shell's target.
#include <memory>

#include "platform/tamrixcore/quad_vertex_metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::gift {

struct WindowsShell {
  static constexpr int kSequence = 1000000;
  static constexpr const char* kSceneName = "WindowsShellScene";
  static constexpr const char* kCameraName = "WindowsCamera";

  tamrixcore::ScenePtr scene;
  tamrixcore::RenderTargetPtr target;
  std::shared_ptr<tamrixcore::DepthRenderBufferMetadata> depth;
  tamrixcore::TexturePtr color;
};

// Builds the shell in the runtime's engine; the scene is absent when the engine could make none (logged).
WindowsShell BuildWindowsShell(runtime::Runtime& runtime);

}  // namespace glimmora::pages::gift
