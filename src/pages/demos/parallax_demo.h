#pragma once
// parallax: the depth-parallax demo, which a test host loads by module name
// ("assets/script/parallax", or "parallax"): a photo with a depth map whose viewpoint follows a
// finger drag, made by the quad's material from the view position alone (the camera never moves).
// Its operations:
//   Initialize  between the debug hooks: the camera (perspective from near 1 and far 1000, at
//               (0, 0, 2.5) looking at the origin, up (0, 1, 0), activated); the colour picture kColour
//               (linear filters) and the depth map kDepth (nearest filters), each made at once,
//               clamped, static, without mipmaps; four parameter slots published in the shader-entity
//               vocabulary under their keys (replacing what they held): TEXTURE_DIFFUSE (uniform
//               "TEXTURE_DIFFUSE"), TEXTURE_DEPTH (uniform "TEXTURE_HEIGHT"), WORLDSPACE_VIEWDIRECTION
//               (internal "VIEW_DIR"), UNI_VIEW_POS (uniform "UNI_VIEW_POS"); a shown quad of kMaterial
//               with flipped vertices, the colour under TEXTURE_DIFFUSE, the depth under TEXTURE_DEPTH,
//               UNI_VIEW_POS (0, 0, view distance 10), sequence 0, scaled (638/235, 1, 1); registers
//               OnTouch (touch) for its agent; answers nothing;
//   OnTouch     between the debug hooks, point 1 of the touch record: a press remembers it; a move,
//               once a press was remembered, sets UNI_VIEW_POS to ((x - px) * 1.2, (y - py) * 1.2, 10)
//               measured from the press (kept); anything else does nothing. Coordinates are the touch
//               record's;
//   AttachRenderTarget(fbo, texture)  the host's target, which the camera draws into.
#include <memory>
#include <optional>

#include "feature/page_entry.h"
#include "maths/maths.h"
#include "pages/demos/host_target.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::demos {

inline constexpr const char* kParallax = "assets/script/parallax";
inline constexpr const char* kParallaxShort = "parallax";

class ParallaxDemo : public feature::PageEntry {
 public:
  static constexpr const char* kColour = "docs:parallax/car.jpg";
  static constexpr const char* kDepth = "docs:parallax/car_d.png";
  static constexpr const char* kMaterial = "comm:documents/material/parallax.material";
  static constexpr float kViewDistance = 10;
  static constexpr float kDragScale = 1.20f;

  explicit ParallaxDemo(runtime::Runtime& runtime);
  ~ParallaxDemo() override;

  void Initialize();
  void OnTouch(const tamrixcore::TouchInfo& touch);

  std::shared_ptr<render::CameraNode> camera;
  tamrixcore::TexturePtr colour;
  tamrixcore::TexturePtr depth;
  std::shared_ptr<render::QuadNode> quad;
  float viewDistance = kViewDistance;
  std::optional<maths::vector2> pressed;                   // where the current touch was pressed
  maths::vector3 viewPosition{0.0f, 0.0f, kViewDistance};  // what UNI_VIEW_POS holds
  HostTarget screen;                                       // the host's target, when it hands one

 private:
  void SetViewPosition(const maths::vector3& position);

  runtime::Runtime& runtime_;
  int viewSlot_ = 0;
};

}  // namespace glimmora::pages::demos
