#pragma once
// What the engine hands the frame renderer each frame: its scenes, their cameras and renderables,
// as plain values. The engine's object model fills these from its nodes and components; the GPU
// layer knows nothing of nodes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/draw_call.h"
#include "platform/gpu/post_effect.h"

namespace glimmora::gpu {

// One render component's draw: a material, a mesh (none: the built-in quad) and its values.
struct Renderable {
  MaterialHandle material;
  MeshHandle mesh;
  ParameterList parameters;
  maths::Matrix44 world = maths::Matrix44(1.0f);
  int sequence = 0;    // the camera queue that draws it under sequence culling
  uint64_t layer = 1;  // the node's layer bits
  bool show = true;
  int order = 0;        // within one render queue, lower first
  bool screen = false;  // laid on the screen: drawn without the camera's view and projection
  std::optional<material_text::BlendState> blend = std::nullopt;  // in place of the material's blending
  std::optional<DrawRange> range = std::nullopt;                  // only this part of the mesh
};

struct CameraView {
  uint64_t id = 0;  // stable between frames: keys the camera's post-effect scratch targets
  std::string name;
  bool active = true;
  int sequence = 0;
  bool sequence_culling = false;
  uint64_t layer_mask = ~uint64_t{0};
  uint32_t clear_flags = clear::kAll;
  maths::vector4 clear_color = {0, 0, 0, 1};
  // Attached render targets; the camera draws into the last one, or the device's output.
  std::vector<RenderTargetHandle> targets;
  // The part of that target the camera clears and draws into (GL's convention: x and y count from
  // the bottom-left corner); width 0: the whole target. Post effects still read and write the whole
  // target.
  Viewport viewport;
  // The part of the target a camera without post effects clears (absent: its viewport); of no
  // area: nothing is cleared.
  std::optional<Viewport> clear_box;
  // The colour attachments the camera renders when its post effects run (1 or 2; a target of two
  // makes it 2 as well).
  int colour_attachments = 1;
  maths::Matrix44 view_projection = maths::Matrix44(1.0f);
  std::vector<std::shared_ptr<PostEffectEntity>> post_effects;
};

struct SceneView {
  std::vector<CameraView> cameras;
  std::vector<Renderable> renderables;
};

}  // namespace glimmora::gpu
