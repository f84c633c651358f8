/*
 * Fits the grid mask render to the photo grid: the constructor fixes the grid size and the uniform
 * names, and the two methods pass new values on to the render.
 */
#include "templates/quillmere/mask_render.h"

namespace glimmora::templates::quillmere {

MaskRender::MaskRender(runtime::Runtime& runtime, const std::string& materialText)
    : GridMaskRender(
          runtime, materialText,
          {kPhotoGridColumns,
           kPhotoGridRows,
           {"MASK_TEXTURE", "MASK_CHANNEL", "MASK_LOCATION", "CUSTOM_TEXTURE", "LUT_TEXTURE", "UV_SCALER"},
           true}) {}

void MaskRender::SetLutTexture(const tamrixcore::TexturePtr& texture) {
  if (render) render->SetParameter("LUT_TEXTURE", value::Value(texture));
}

void MaskRender::Update(std::span<const maths::vector2> points, std::span<const maths::vector2> coordinates,
                        maths::vector2 scale) {
  // Without a render the vertices are not written either, so the call has no effect.
  if (!render) return;
  render->SetParameter("UV_SCALER", value::Value(scale));
  WriteVertices(points, coordinates, kPhotoVertices, kPhotoVertices);
}

}  // namespace glimmora::templates::quillmere
