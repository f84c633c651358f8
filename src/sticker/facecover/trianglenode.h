#pragma once
// trianglenode: the base of the face-cover overlays. It owns no geometry: CreateResource binds its
// render to the vertex and index streams of its manager's face mesh under shared buffer names, so
// that every overlay of one head draws one vertex buffer and every head of one mesh kind one index
// buffer. The shared face mesh (it has `indicesstream`) binds faceSharedStr's names, the makeup face
// mesh (it has none, only `makeupindicesstream`) makeupfaceSharedStr's: the vertex buffer is the
// first name followed by the head index, the index buffer the second name. The vertex buffer is
// dynamic (one overlay of the manager uploads the mesh into it every update), the index buffer static.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/render_node.h"
#include "sticker/facemesh/face_mesh.h"

namespace glimmora::sticker {

class trianglenode : public render::RenderNode {
 public:
  struct BufferNames {
    std::string vertices, indices;
  };

  trianglenode() = default;

  // Binds the mesh's streams with the material (the subclass set facecoverpri and headIndex first).
  void CreateResource(const std::string& material);
  // The render's resources: a shared, indexed mesh when there is an index stream (the makeup names
  // when isMakeup), else an unshared, unindexed one. Answers the render's CreateResource.
  bool CreateRenderResource(const std::string& materialpath, tamrixcore::RenderMode rendermode,
                            const tamrixcore::VertexStreamPtr& vertices,
                            const tamrixcore::IndicesStreamPtr& indices, bool isMakeup);
  // The buffer names for a mesh kind and a head index.
  static BufferNames SharedNames(bool isMakeup, std::int64_t headIndex);
  // Hands the mesh's vertex stream to the render: an upload into the shared vertex buffer.
  void UploadMesh();

  std::shared_ptr<FaceMesh> facecoverpri;
  std::int64_t headIndex = 0;
  tamrixcore::VertexStreamPtr vertexstream;  // the mesh's streams, referenced
  tamrixcore::IndicesStreamPtr indicesstream;
  bool isMakeupMesh = false;
};

}  // namespace glimmora::sticker
