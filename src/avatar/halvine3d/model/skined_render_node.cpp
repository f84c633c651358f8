#include "avatar/halvine3d/model/skined_render_node.h"

namespace glimmora::avatar::halvine3d {

const value::NativeTypeRecord& SkinedRenderNode::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("halvine3d.SkinedRenderNode", nullptr);
  return *record;
}

void SkinedRenderNode::AttachNode(const MeshNodePtr& node) {
  if (!node) return;
  subnodes.push_back(node);
  render::TransNode::AttachNode(*node);
}

MeshNodePtr SkinedRenderNode::GetSubNode(std::int64_t n) const {
  if (n < 1 || n > static_cast<std::int64_t>(subnodes.size())) return nullptr;
  return subnodes[static_cast<std::size_t>(n - 1)];
}

void SkinedRenderNode::SetShow(bool show) {
  for (const MeshNodePtr& node : subnodes) node->SetShow(show);
}

void SkinedRenderNode::Update(const value::Value& def) {
  for (const MeshNodePtr& node : subnodes) node->Update(def);
}

}  // namespace glimmora::avatar::halvine3d
