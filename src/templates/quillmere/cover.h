#pragma once
// cover (module `cover` of `quillmere`, one per runtime): a topmost cover layer of the photo template
// whose clip shape is fitted to a user picture's aspect. Initialize makes the cover camera (active, at
// defined::CoverSequence() = -3001 with the main camera's near, far, position, direction and up,
// cleared to (1, 1, 1, 1)) drawing into the cover target (unique swap tag, viewport (0, 0, W, H), size
// (W, H), colour attachment 0 the cover texture), and three flipped quads, all hidden: the background
// (-3001, cover_background_material_path, "VERTEX_SCALER" (1, 1)), the clip shape (-3001,
// cover_before_material_path, "VERTEX_SCALER" the fit) and the cover (cover_material_path, the cover
// texture; its sequence is SetSequence's).
//
// Fit of a picture (pw, ph) on the canvas (cw, ch), r = cw / ch, t = pw / ph: (1, r / t) when t > r,
// (t / r, 1) when t < r, (1, 1) when equal or without a size.
//
// The template's manager does not make it and no part of the template drives it: it is here for a
// package script or host part that shows a cover over the template.
#include <memory>
#include <optional>

#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::templates::quillmere {

// The clip shape's scaler of a picture on the canvas.
maths::vector2 CoverFit(const std::optional<maths::vector2>& picture, maths::vector2 canvas);

class Cover {
 public:
  explicit Cover(runtime::Runtime& runtime) : runtime_(runtime) {}
  Cover(const Cover&) = delete;
  Cover& operator=(const Cover&) = delete;

  // What an earlier Initialize made is cleared first.
  void Initialize(const render::CameraNode& mainCamera, float width, float height);
  void SetSequence(int sequence);
  // Only when the flag differs from the last one: the clip, background and cover quads.
  void SetShow(bool show);
  void Update(const std::optional<maths::vector2>& pictureSize);
  // Nothing once cleared (or before Initialize).
  void Clear();

  float canvas_width = 0.0f, canvas_height = 0.0f;
  std::optional<bool> isShow;
  std::shared_ptr<render::CameraNode> cover_camera;
  tamrixcore::RenderTargetPtr cover_rt;
  tamrixcore::TexturePtr cover_texture;
  std::shared_ptr<render::QuadNode> background_quad, clip_quad, cover_quad;

 private:
  runtime::Runtime& runtime_;
};

}  // namespace glimmora::templates::quillmere
