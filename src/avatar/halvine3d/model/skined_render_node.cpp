/*
 * Fans each operation on an item out over its meshes, in the order they were attached. SetSkeleton
 * walks the meshes held at that moment, so they must be attached before it runs.
 */
#include "avatar/halvine3d/model/skined_render_node.h"

#include "platform/corelib/log.h"

namespace glimmora::avatar::halvine3d {

void SkinedRenderNode::AttachNode(const std::shared_ptr<render::RenderNode>& mesh) {
  if (!mesh) return;
  subNodes.push_back(mesh);
  render::TransNode::AttachNode(*mesh);
}

std::shared_ptr<render::RenderNode> SkinedRenderNode::GetSubNode(int idx) const {
  // The lower test keeps 0 away from the subtraction below, which would wrap around in size_t.
  // With 3 meshes, 3 reads subNodes[2] and 4 gives null.
  if (idx < 1 || static_cast<std::size_t>(idx) > subNodes.size()) return nullptr;
  return subNodes[static_cast<std::size_t>(idx) - 1];
}

void SkinedRenderNode::SetSkeleton(const SkeletonNodeInfo& skeletonNodeInfo) {
  if (!skeletonNodeInfo.skinning || !skeletonNodeInfo.skinning->skeleton) {
    corelib::LogError("SkinedRenderNode: SetSkeleton without a skinning skeleton");
    return;
  }
  skinComponents.clear();
  for (const auto& mesh : subNodes) {
    auto skin =
        std::dynamic_pointer_cast<tamrixcore::SkinComponent>(mesh->CreateComponent(tamrixcore::CT_SKIN));
    // A mesh that yields no skin component is passed over, so skinComponents can be shorter than
    // subNodes and their indexes need not match.
    if (!skin) continue;
    skin->SetHasScale(skeletonNodeInfo.hasScale);
    skin->SetSkeletonComponent(skeletonNodeInfo.skinning->skeleton);
    skinComponents.push_back(skin);
  }
}

void SkinedRenderNode::SetShow(bool isShow) {
  for (const auto& mesh : subNodes) mesh->SetShow(isShow);
}

void SkinedRenderNode::Update(const value::Value& def) {
  for (const auto& mesh : subNodes)
    if (auto* updating = dynamic_cast<ItemMeshUpdate*>(mesh.get())) updating->Update(def);
}

}  // namespace glimmora::avatar::halvine3d
