#include "avatar/halvine3d/model/skined_render_node.h"

namespace glimmora::avatar::halvine3d {

void SkinedRenderNode::AttachNode(const std::shared_ptr<render::RenderNode>& mesh) {
  if (!mesh) return;
  subNodes.push_back(mesh);
  render::TransNode::AttachNode(*mesh);
}

std::shared_ptr<render::RenderNode> SkinedRenderNode::GetSubNode(int idx) const {
  if (idx < 1 || static_cast<std::size_t>(idx) > subNodes.size()) return nullptr;
  return subNodes[static_cast<std::size_t>(idx) - 1];
}

void SkinedRenderNode::SetShow(bool isShow) {
  for (const auto& mesh : subNodes) mesh->SetShow(isShow);
}

void SkinedRenderNode::Update(const value::Value& def) {
  for (const auto& mesh : subNodes)
    if (auto* updating = dynamic_cast<ItemMeshUpdate*>(mesh.get())) updating->Update(def);
}

}  // namespace glimmora::avatar::halvine3d
