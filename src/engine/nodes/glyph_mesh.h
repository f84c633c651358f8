#pragma once
// Glyph meshes: one textured quad per glyph, in the layout of the text nodes' dynamic meshes:
// triangles of position (2 components), texture coordinate 0 (2) and colour 0 (4), each given as
// floats and stored as half floats, with 16-bit indices. A quad's four vertices come left-top,
// left-bottom, right-top, right-bottom, and its six indices 0, 1, 2, 2, 1, 3 are offset by four times
// the quad's number. 16-bit indices address 16,384 quads; a mesh refuses quads beyond them (logged
// once) and keeps what it has.
#include <cstddef>

#include "maths/maths.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::engine {

inline constexpr std::size_t kMaxGlyphQuads = 16384;

struct GlyphQuad {
  maths::vector2 leftTop, leftBottom, rightTop, rightBottom;
  maths::vector4 uv;  // left, top, right, bottom
};

class GlyphMesh {
 public:
  GlyphMesh();
  // False (logged on the first refusal) once the mesh holds kMaxGlyphQuads quads.
  bool Add(const GlyphQuad& quad, const maths::vector4& colour);
  std::size_t QuadCount() const { return quads_; }
  const tamrixcore::VertexStreamPtr& Vertices() const { return vertices_; }
  const tamrixcore::IndicesStreamPtr& Indices() const { return indices_; }

 private:
  tamrixcore::VertexStreamPtr vertices_;
  tamrixcore::IndicesStreamPtr indices_;
  std::size_t quads_ = 0;
  bool refused_ = false;
};

// Empty streams of the glyph layout.
tamrixcore::VertexStreamPtr MakeGlyphVertexStream();

}  // namespace glimmora::engine
