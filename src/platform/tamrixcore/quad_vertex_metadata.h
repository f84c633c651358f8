#pragma once
// QuadVertexMetadata: the built-in quad's vertex and index streams with its flip and flat flags (see
// RenderObjectMeshMetadata::Quad), for a mesh made from them with a render mode of its own:
// RenderObjectMeshMetadata(mode, Vertices, MU_STATIC, Indices, MU_STATIC).
#include "platform/tamrixcore/metadata.h"

namespace glimmora::tamrixcore {

class QuadVertexMetadata : public IMetadata {
  GLIMMORA_ENGINE_TYPE()
 public:
  QuadVertexMetadata(bool flip, bool flat);
  bool Flip, Flat;
  VertexStreamPtr Vertices;
  IndicesStreamPtr Indices;
};

}  // namespace glimmora::tamrixcore
