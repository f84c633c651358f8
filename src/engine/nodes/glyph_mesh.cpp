#include "engine/nodes/glyph_mesh.h"

#include <vector>

#include "platform/corelib/log.h"

namespace glimmora::engine {

using namespace tamrixcore;

VertexStreamPtr MakeGlyphVertexStream() {
  auto vertices = std::make_shared<VertexStream>();
  vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 2);
  vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  vertices->SetVertexType(ATTRIBUTE_COLOR0, DT_FLOAT, DT_HALF_FLOAT, 4);
  return vertices;
}

GlyphMesh::GlyphMesh()
    : vertices_(MakeGlyphVertexStream()), indices_(std::make_shared<IndicesStream>(IT_UINT16)) {}

bool GlyphMesh::Add(const GlyphQuad& q, const maths::vector4& colour) {
  if (quads_ >= kMaxGlyphQuads) {
    if (!refused_)
      corelib::LogError("GlyphMesh: a text holds at most 16384 drawn glyphs; the rest is left out");
    refused_ = true;
    return false;
  }
  const maths::vector2 corners[4] = {q.leftTop, q.leftBottom, q.rightTop, q.rightBottom};
  const maths::vector2 uvs[4] = {{q.uv.x, q.uv.y}, {q.uv.x, q.uv.w}, {q.uv.z, q.uv.y}, {q.uv.z, q.uv.w}};
  const std::vector<float> c{colour.x, colour.y, colour.z, colour.w};
  for (int i = 0; i < 4; ++i) {
    vertices_->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{corners[i].x, corners[i].y});
    vertices_->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{uvs[i].x, uvs[i].y});
    vertices_->PushVertexData(ATTRIBUTE_COLOR0, c);
  }
  const auto base = static_cast<std::int64_t>(4 * quads_);
  for (int i : {0, 1, 2, 2, 1, 3}) indices_->PushIndicesData(base + i);
  ++quads_;
  return true;
}

}  // namespace glimmora::engine
