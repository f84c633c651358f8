#pragma once
// ClipMeshRender: what the templates' drawn rectangles share: a plain node in the default scene with
// one render component that draws one clip-space mesh (its own vertex and index streams) with the
// material text it is given. Each kind makes its streams and registers its slots between PlaceNode and
// Build; every operation is nothing before the node is placed and after Clear.
#include <memory>
#include <string>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::templates {

class ClipMeshRender {
 public:
  ClipMeshRender(const ClipMeshRender&) = delete;
  ClipMeshRender& operator=(const ClipMeshRender&) = delete;

  void SetShow(bool show);
  void SetSequence(int sequence);
  // Files the node in the render queue's Output layer, whose sequence its render then takes.
  void After();
  // Deletes the node from its scene; nothing when it is already released (with its parent, or by a
  // first Clear).
  void Clear();

  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::RenderComponent> render;
  tamrixcore::VertexStreamPtr vertexstream;
  tamrixcore::IndicesStreamPtr indexstream;

 protected:
  explicit ClipMeshRender(runtime::Runtime& runtime) : runtime_(runtime) {}
  ~ClipMeshRender() = default;

  // Makes the node in the default scene; false (no node) when there is no such scene.
  bool PlaceNode();
  // The render component, not culled: clip-space positions have no camera box to cull against.
  void CreateRender();
  // The material text once per pass, then the mesh of the streams, and the render's resources.
  void Build(const std::string& materialText, int passes);

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::templates
