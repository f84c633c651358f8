#pragma once
// MaskRender: one picture rectangle of the video template, a grid mask render
// (templates/grid_mask_render.h) created hidden over the video frame record's 10 x 10 grid: 121
// vertices stored as half floats, 600 fixed 16-bit indices, cells row by row, triangles (a, b, c) and
// (a, c, d) with a, b, c, d the cell's top-left, bottom-left, bottom-right and top-right points.
//
// Uniforms: "MASK_TEXTURE" and "TEXTURE_SIZE" (the host's mask-video frame and its size),
// "MASK_CHANNEL" and "MASK_LOCATION", "CUSTOM_TEXTURE" (the user picture).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "templates/grid_mask_render.h"
#include "templates/keypoints/squareinfo.h"

namespace glimmora::templates::wemba {

inline constexpr int kMaskGridColumns = keypoints::kVideoGrid.split_w,
                     kMaskGridRows = keypoints::kVideoGrid.split_h;
inline constexpr int kMaskVertices = (kMaskGridColumns + 1) * (kMaskGridRows + 1);  // 121

class MaskRender : public GridMaskRender {
 public:
  MaskRender(runtime::Runtime& runtime, const std::string& materialText);

  // The channel first (SetMaskChannel), then "MASK_TEXTURE" and "TEXTURE_SIZE".
  void SetMaskTexture(const tamrixcore::TexturePtr& texture, std::string_view channel);
  // Each point as the position (x, y, 0, 1) of the vertex at its place, then each texture coordinate
  // at its place (each list for its own length); all 121 vertices marked changed.
  void Update(std::span<const maths::vector2> points, std::span<const maths::vector2> coordinates);
  // Up to four corners with their coordinates; the first four vertices marked changed.
  void Update2(std::span<const maths::vector2> points, std::span<const maths::vector2> coordinates);
};

std::vector<std::uint32_t> MaskGridIndices();

}  // namespace glimmora::templates::wemba
