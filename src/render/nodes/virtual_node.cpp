#include "render/nodes/virtual_node.h"

#include "platform/engine/scene.h"
#include "render/nodes/default_scene.h"

namespace glimmora::render {

bool IsGone(const engine::NodePtr& node) {
  return !node || node->isReleased();
}

VirtualNode::VirtualNode() {
  node = GetDefaultScene()->CreateNode(engine::CT_NODE);
  node->SetName("VirtualNode");
}

void VirtualNode::SetName(const std::string& name) {
  if (node) node->SetName(name);
}

engine::ComponentPtr VirtualNode::CreateComponent(engine::ComponentType type) {
  return node ? node->CreateComponent(type) : nullptr;
}

engine::ComponentPtr VirtualNode::GetComponent(engine::ComponentType type) const {
  return node ? node->GetComponent(type) : nullptr;
}

void VirtualNode::AttachNode(const VirtualNode& other) {
  if (node && other.node) node->AttachNode(other.node);
}

void VirtualNode::DetachNode(const VirtualNode& other) {
  if (node && other.node) node->DetachNode(other.node);
}

void VirtualNode::SetLayer(engine::LayerMask mask) {
  if (node) node->SetLayer(mask);
}

void VirtualNode::Destroy() {
  if (view_ || IsGone(node)) return;
  GetDefaultScene()->DeleteNode(node);
}

}  // namespace glimmora::render
