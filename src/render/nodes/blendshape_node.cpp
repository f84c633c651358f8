/*
 * Feeds target meshes to one blend-shape component, then on each weight update runs that component
 * and deforms the render's mesh.
 */
#include "render/nodes/blendshape_node.h"

namespace glimmora::render {

bool BlendshapeNode::AttachBlendshape(const std::string& dir, const std::vector<std::string>& names) {
  if (!blendshape)
    blendshape = std::dynamic_pointer_cast<tamrixcore::BlendShapeComponent>(
        CreateComponent(tamrixcore::CT_BLENDSHAPE));
  if (!blendshape) return false;
  int position = 0;
  for (const std::string& name : names) {
    // Positions start at 1 through the pre-increment: the names a, b, a end as a = 3 and b = 2,
    // while three files are still pushed.
    nameMap[name] = ++position;
    blendshape->PushMetadata(
        std::make_shared<tamrixcore::FileVertexMetadata>(tamrixcore::MU_STATIC, dir + name + ".mesh"));
  }
  return blendshape->CreateResource();
}

void BlendshapeNode::UpdateBlendshape(const std::vector<double>& weights) {
  if (!blendshape) return;
  blendshape->SetBlendShapeWeights(weights);
  // The order matters: weights first, then the component's update with a step of 0, and the mesh
  // deformation last.
  blendshape->Update(0);
  if (render) tamrixcore::DeformMesh(*render);
}

}  // namespace glimmora::render
