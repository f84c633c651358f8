/*
 * Fits GridMaskRender to the video template's fixed grid: the constructor passes the grid size and
 * the uniform names, and the two update methods choose how many vertices are written and marked.
 */
#include "templates/wemba/mask_render.h"

#include <algorithm>

#include "templates/grid_mesh.h"

namespace glimmora::templates::wemba {

std::vector<std::uint32_t> MaskGridIndices() {
  return GridIndices(kMaskGridColumns, kMaskGridRows);
}

MaskRender::MaskRender(runtime::Runtime& runtime, const std::string& materialText)
    : GridMaskRender(runtime, materialText,
                     {kMaskGridColumns,
                      kMaskGridRows,
                      {"MASK_TEXTURE", "MASK_CHANNEL", "CUSTOM_TEXTURE", "MASK_LOCATION", "TEXTURE_SIZE"},
                      false}) {}

void MaskRender::SetMaskTexture(const tamrixcore::TexturePtr& texture, std::string_view channel) {
  GridMaskRender::SetMaskTexture(texture, channel);
  // A null texture sends the size (0, 0), so that the uniform does not keep the size of an earlier
  // one.
  if (render)
    render->SetParameter("TEXTURE_SIZE", value::Value(texture ? texture->GetSize() : maths::vector2(0.0f)));
}

void MaskRender::Update(std::span<const maths::vector2> points, std::span<const maths::vector2> coordinates) {
  WriteVertices(points, coordinates, kMaskVertices, kMaskVertices);
}

void MaskRender::Update2(std::span<const maths::vector2> points,
                         std::span<const maths::vector2> coordinates) {
  // The shorter list, capped at four, sets the count: 4 points with 3 coordinates write 3 of each.
  const std::size_t count = std::min<std::size_t>({points.size(), coordinates.size(), 4});
  WriteVertices(points.first(count), coordinates.first(count), 4, 4);
}

}  // namespace glimmora::templates::wemba
