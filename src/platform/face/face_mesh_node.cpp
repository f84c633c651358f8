/*
 * Builds and manages a set of hidden triangle-mesh nodes that share one index stream, while each
 * is given its own vertex stream. Begin stores the scene and fills the indices; it must come
 * before Add, which dereferences the scene. Add appends to nodes_ and streams_ together, so one
 * position names a node and its stream. Release deletes the nodes and lets go of the scene, so a
 * new Begin is needed before adding again.
 */
#include "platform/face/face_mesh_node.h"

#include <memory>

#include "platform/tamrixcore/metadata.h"

namespace glimmora::face {

tamrixcore::RenderPtr MakeFaceMeshNode(tamrixcore::Scene& scene, const std::string& name,
                                       const std::string& material, const tamrixcore::VertexStreamPtr& stream,
                                       const tamrixcore::IndicesStreamPtr& indices, int sequence,
                                       tamrixcore::NodePtr& node) {
  node = scene.CreateNode(tamrixcore::CT_NODE);
  if (!node) return nullptr;
  node->SetName(name);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto render =
      std::dynamic_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  if (!render) {
    // The node is cleared as well as deleted, so Add records nothing for it.
    scene.DeleteNode(node);
    node = nullptr;
    return nullptr;
  }
  render->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(material));
  render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
      tamrixcore::RM_TRIANGLES, stream, tamrixcore::MU_DYNAMIC, indices, tamrixcore::MU_STATIC));
  // Unlike the failure above, this one leaves node set: Add still records it, and Release can then
  // delete it from the scene.
  if (!render->CreateResource()) return nullptr;
  // The node starts hidden, because its positions are still placeholders; its user sets RP_SHOW
  // once there is something to draw.
  render->EraseRenderProperty(tamrixcore::RP_SHOW);
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  render->SetSequence(sequence);
  render->SetRenderOrder(1);
  return render;
}

tamrixcore::VertexStreamPtr MakeFaceMeshStream(int vertices, const std::vector<float>& uv) {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  stream->ReserveBuffer(vertices);
  for (int i = 0; i < vertices; ++i) {
    // A non-empty uv needs at least 2 * vertices values: vertex 3 reads uv[6] and uv[7]. An empty
    // one gives every vertex the coordinate (0, 0).
    const std::vector<float> coordinate =
        uv.empty() ? std::vector<float>{0.0f, 0.0f} : std::vector<float>{uv[2 * i], uv[2 * i + 1]};
    stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, coordinate);
    // All positions start at the origin, so the triangles have no area until real points are
    // written.
    stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{0.0f, 0.0f});
  }
  return stream;
}

void FaceMeshNodes::Begin(const tamrixcore::ScenePtr& scene, const std::vector<std::uint16_t>& indices) {
  scene_ = scene;
  indices_ = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  indices_->ReserveBuffer(indices.size());
  for (std::uint16_t index : indices) indices_->PushIndicesData(index);
}

tamrixcore::RenderPtr FaceMeshNodes::Add(const std::string& prefix, const std::string& material,
                                         const tamrixcore::VertexStreamPtr& stream, int sequence) {
  tamrixcore::NodePtr node;
  // Names count from 1: the first node gets the prefix followed by 1.
  tamrixcore::RenderPtr render = MakeFaceMeshNode(*scene_, prefix + std::to_string(nodes_.size() + 1),
                                                  material, stream, indices_, sequence, node);
  if (node) {
    nodes_.push_back(node);
    streams_.push_back(stream);
  }
  return render;
}

// The index is not checked and must be below the number of nodes. The answer is null for a node
// released elsewhere, so callers test it.
tamrixcore::RenderPtr FaceMeshNodes::RenderAt(std::size_t index) const {
  const tamrixcore::NodePtr& node = nodes_[index];
  return node && !node->isReleased()
             ? node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER)
             : nullptr;
}

void FaceMeshNodes::HideAll() const {
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (tamrixcore::RenderPtr render = RenderAt(i)) render->EraseRenderProperty(tamrixcore::RP_SHOW);
}

void FaceMeshNodes::Release() {
  // After a release the scene is empty and this loop is skipped, which makes a second call do
  // nothing.
  if (scene_)
    for (const tamrixcore::NodePtr& node : nodes_)
      if (node && !node->isReleased()) scene_->DeleteNode(node);
  nodes_.clear();
  streams_.clear();
  indices_.reset();
  scene_.reset();
}

}  // namespace glimmora::face
