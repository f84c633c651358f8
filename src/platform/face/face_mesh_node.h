#pragma once
// The hidden per-face mesh node the face libraries' renderers draw with: a node of the scene with a
// transform and a render whose triangles come from a dynamic vertex stream (rewritten each frame) over
// fixed indices, with the given material, drawn at the sequence with render order 1, hidden and never
// culled until the renderer shows it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::face {

// The render of the new node, or null when the scene made no node or render (nothing is left behind
// then) or its resource was not made (the node stays for the caller to release with the others;
// `node` is set whenever one was made).
tamrixcore::RenderPtr MakeFaceMeshNode(tamrixcore::Scene& scene, const std::string& name,
                                       const std::string& material, const tamrixcore::VertexStreamPtr& stream,
                                       const tamrixcore::IndicesStreamPtr& indices, int sequence,
                                       tamrixcore::NodePtr& node);

// A face mesh node's vertex stream of `vertices` points, each a position (x, y), 0 until the renderer
// writes it, and texture coordinate 0 (u, v): two numbers a point from `uv`, or 0 when `uv` is empty.
tamrixcore::VertexStreamPtr MakeFaceMeshStream(int vertices, const std::vector<float>& uv = {});

// The per-face mesh nodes of one renderer: made on one scene over one set of 16-bit indices, each
// node with its own vertex stream.
class FaceMeshNodes {
 public:
  // Keeps the scene and makes the indices the nodes made afterwards share.
  void Begin(const tamrixcore::ScenePtr& scene, const std::vector<std::uint16_t>& indices);
  // One more node, named `prefix` and its number (from 1), drawing `stream` with the material: its
  // render, or null (a node that was made is kept, for Release).
  tamrixcore::RenderPtr Add(const std::string& prefix, const std::string& material,
                            const tamrixcore::VertexStreamPtr& stream, int sequence);
  // The render of the node at the index (null once the node is released).
  tamrixcore::RenderPtr RenderAt(std::size_t index) const;
  const tamrixcore::VertexStreamPtr& StreamAt(std::size_t index) const { return streams_[index]; }
  // Every node hidden.
  void HideAll() const;
  // Every node still alive deleted from the scene; the scene, the streams and the indices dropped.
  void Release();

  bool empty() const { return nodes_.empty(); }
  std::size_t size() const { return nodes_.size(); }
  const std::vector<tamrixcore::NodePtr>& Nodes() const { return nodes_; }

 private:
  tamrixcore::ScenePtr scene_;
  std::vector<tamrixcore::NodePtr> nodes_;
  std::vector<tamrixcore::VertexStreamPtr> streams_;
  tamrixcore::IndicesStreamPtr indices_;
};

}  // namespace glimmora::face
