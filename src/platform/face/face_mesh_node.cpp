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
    scene.DeleteNode(node);
    node = nullptr;
    return nullptr;
  }
  render->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(material));
  render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
      tamrixcore::RM_TRIANGLES, stream, tamrixcore::MU_DYNAMIC, indices, tamrixcore::MU_STATIC));
  if (!render->CreateResource()) return nullptr;
  render->EraseRenderProperty(tamrixcore::RP_SHOW);
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  render->SetSequence(sequence);
  render->SetRenderOrder(1);
  return render;
}

}  // namespace glimmora::face
