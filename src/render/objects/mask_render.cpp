/*
 * Draws a textured mesh whose indices stay fixed while its vertices are replaced. It starts with
 * all vertices at the origin, so its triangles have no area until the first Update.
 */
#include "render/objects/mask_render.h"

#include "render/nodes/parameter_slots.h"

namespace glimmora::render {
namespace {

tamrixcore::VertexStreamPtr ZeroVertices(int count) {
  using namespace tamrixcore;
  auto stream = std::make_shared<VertexStream>();
  stream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 2);
  stream->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  const std::vector<float> zero{0.0f, 0.0f};
  for (int i = 0; i < count; ++i) {
    stream->PushVertexData(ATTRIBUTE_POSITION, zero);
    stream->PushVertexData(ATTRIBUTE_COORDNATE0, zero);
  }
  return stream;
}

}  // namespace

maskRender::maskRender(int vertexCount, int /*indexCount*/, const tamrixcore::IndicesStreamPtr& indexStream,
                       const maths::Color& /*color*/, const tamrixcore::TexturePtr& texture)
    : RenderObject(Culling::Off), vertexstream(ZeroVertices(vertexCount)), indexstream(indexStream) {
  PushMaterialAndMesh(kMaterial, tamrixcore::RM_TRIANGLES, vertexstream, indexstream);
  CreateRenderResource("maskRender");
  if (texture) SetParameter(UniformSlot("TEXTURE_DIFFUSE"), value::Value(texture));
}

// Only vertices change, so a new stream must contain every vertex that the index stream names.
// Without a render or a stream the call changes nothing, which keeps `vertexstream` equal to what
// is drawn.
void maskRender::Update(const tamrixcore::VertexStreamPtr& stream) {
  if (!render || !stream) return;
  render->ChangeVertexBuffer(stream);
  vertexstream = stream;
}

void maskRender::SetParameter(int slot, const value::Value& value) {
  // An absent value is dropped here, so this method cannot clear a parameter that was set before.
  if (render && !value.isAbsent()) render->SetParameter(slot, value);
}

}  // namespace glimmora::render
