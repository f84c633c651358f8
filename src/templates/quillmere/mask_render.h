#pragma once
// MaskRender (module `mask_render` of `quillmere`): one picture rectangle of the photo-to-video
// template, a grid mask render (templates/grid_mask_render.h) shown from construction over the photo
// keypoint frame's 8 x 8 grid: 81 vertices stored as half floats, 384 fixed 16-bit indices, cells row
// by row, triangles (a, b, c) and (a, c, d) with a, b, c, d the cell's top-left, bottom-left,
// bottom-right and top-right points.
//
// Uniforms: "MASK_TEXTURE" (the host's mask video frame), "MASK_CHANNEL" and "MASK_LOCATION",
// "CUSTOM_TEXTURE" (the prepared picture), "LUT_TEXTURE" (the look-up table of SimpleV3) and
// "UV_SCALER" (the scale of the picture's texture coordinates).
#include <span>
#include <string>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "templates/grid_mask_render.h"
#include "templates/keypoints/squareinfo.h"

namespace glimmora::templates::quillmere {

inline constexpr int kPhotoGridColumns = keypoints::kPhotoGrid.split_w,
                     kPhotoGridRows = keypoints::kPhotoGrid.split_h;
inline constexpr int kPhotoVertices = (kPhotoGridColumns + 1) * (kPhotoGridRows + 1);  // 81

class MaskRender : public GridMaskRender {
 public:
  MaskRender(runtime::Runtime& runtime, const std::string& materialText);

  void SetLutTexture(const tamrixcore::TexturePtr& texture);
  // "UV_SCALER" the scale; each point as the position (x, y, 0, 1) of the vertex at its place, then
  // each texture coordinate at its place (each list for its own length); all 81 vertices marked changed.
  void Update(std::span<const maths::vector2> points, std::span<const maths::vector2> coordinates,
              maths::vector2 scale);
};

}  // namespace glimmora::templates::quillmere
