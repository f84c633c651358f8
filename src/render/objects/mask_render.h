#pragma once
// maskRender: a masked mesh drawn with "comm:documents/material/maskrender.material", which takes the
// two-component positions as clip-space points and shows TEXTURE_DIFFUSE at ATTRIBUTE_COORDNATE0.
// The caller owns the index stream and hands in new vertex streams as the mesh moves.
#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/objects/render_object.h"
#include "value/value.h"

namespace glimmora::render {

class maskRender : public RenderObject {
 public:
  static constexpr const char* kMaterial = "comm:documents/material/maskrender.material";

  // `vertexCount` vertices of position (0, 0) and texture coordinate (0, 0) over the caller's
  // indices, the render made, the texture in TEXTURE_DIFFUSE. The index count and the colour take
  // no part: the stream knows its count, and the material colours by the texture.
  maskRender(int vertexCount, int indexCount, const tamrixcore::IndicesStreamPtr& indexStream,
             const maths::Color& color, const tamrixcore::TexturePtr& texture);

  tamrixcore::VertexStreamPtr vertexstream;
  tamrixcore::IndicesStreamPtr indexstream;

  // Draws the given vertex stream from now on (`vertexstream` then holds it).
  void Update(const tamrixcore::VertexStreamPtr& stream);
  // Sets the parameter only when a value is given.
  void SetParameter(int slot, const value::Value& value);
};

}  // namespace glimmora::render
