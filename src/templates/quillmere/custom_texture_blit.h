#pragma once
// custom_texture_blit_target (module `customtexture_blit` of `quillmere`): one picture rectangle's
// preparation of its user picture, in two off-screen passes of the canvas size. Rectangle i (order
// i - 1, s = 2 (i - 1)):
//
//   -3000 + s      the blur camera draws the blur quad (the picture stretched over its target) into
//                  the blur target; its post effect "fastblur" (Blurriness 10, queue 1) blurs it
//   -3000 + s + 1  the clip camera draws the background quad (the blur texture over the whole target,
//                  VERTEX_SCALER (1, 1)) and over it the clip quad (the picture, its vertices scaled by
//                  VERTEX_SCALER, the fit) into the clip target, whose colour texture is the result
//
// Both cameras take the main camera's near and far planes, place and directions and clear to
// (0, 0, 0, 0); both targets have a unique swap tag, the viewport (0, 0, W, H) and the size (W, H).
// The three quads are flipped and start hidden.
//
// Decided where the shared blit does not serve: the blur quad draws with the clip-space blit of the
// template ("docs:quillmere/material/mask_blit.material") rather than the shared
// "comm:documents/material/imageblit.material", which places its quad through the camera's projection:
// a camera at the main camera's place does not frame the built-in quad, and the picture would not
// reach the blur target.
#include <memory>
#include <optional>

#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::templates::quillmere {

inline constexpr std::string_view kBlurScript = "comm:script/tamrixengine/posteffect/fastblur";
inline constexpr std::string_view kBlurQuadMaterial = "docs:quillmere/material/mask_blit.material";
inline constexpr double kPictureBlurriness = 10.0;

// Fitting an aspect a into an area of aspect b: (1, b / a) when a > b, (a / b, 1) when a < b, else
// (1, 1).
maths::vector2 FitAspect(double a, double b);

// The clip quad's VERTEX_SCALER: (1, 1) without a picture size or with the fixed-resolution flag; the
// fit of the picture into the canvas when its size is picture 1's; otherwise the picture fitted into
// the area that picture 1 takes in the canvas (V x F).
maths::vector2 PictureFit(const std::optional<maths::vector2>& size, maths::vector2 canvas,
                          const std::optional<maths::vector2>& firstSize, bool fixedResolution);

class custom_texture_blit_target {
 public:
  // `order` is the rectangle's number minus 1.
  custom_texture_blit_target(runtime::Runtime& runtime, const render::CameraNode& mainCamera, float width,
                             float height, int order);
  custom_texture_blit_target(const custom_texture_blit_target&) = delete;
  custom_texture_blit_target& operator=(const custom_texture_blit_target&) = delete;

  // The picture to blur onto the blur quad, the picture to fit onto the clip quad with the fit as
  // its VERTEX_SCALER ((1, 1) on the background quad). The picture number does not enter the fit.
  void Update(const tamrixcore::TexturePtr& blurPicture, const tamrixcore::TexturePtr& fitPicture,
              const std::optional<maths::vector2>& size, maths::vector2 canvas,
              const std::optional<maths::vector2>& firstSize, bool fixedResolution, std::int64_t number);
  tamrixcore::TexturePtr GetCustomTextureResult() const { return resultTexture; }
  void SetShow(bool show);
  // Destroys both cameras and the three quads; a second call does nothing.
  void Clear();

  std::shared_ptr<render::CameraNode> blurCamera, clipCamera;
  tamrixcore::RenderTargetPtr blurTarget, clipTarget;
  tamrixcore::TexturePtr blurTexture, resultTexture;
  std::shared_ptr<render::PostEffect> blurEffect;
  std::shared_ptr<render::QuadNode> blurQuad, backgroundQuad, clipQuad;
  maths::vector2 scaler{1.0f};

 private:
  std::shared_ptr<render::CameraNode> MakeCamera(const render::CameraNode& mainCamera, int sequence,
                                                 const tamrixcore::RenderTargetPtr& target);
  tamrixcore::RenderTargetPtr MakeTarget(tamrixcore::TexturePtr& texture);
  std::shared_ptr<render::QuadNode> MakeQuad(std::string_view material, int sequence);

  runtime::Runtime& runtime_;
  maths::vector2 size_;
};

}  // namespace glimmora::templates::quillmere
