#include "render/nodes/virtual_node.h"

#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"

namespace glimmora::render {

bool IsGone(const tamrixcore::NodePtr& node) {
  return !node || node->isReleased();
}

VirtualNode::VirtualNode() {
  node = GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  node->SetName("VirtualNode");
}

void VirtualNode::SetName(const std::string& name) {
  if (node) node->SetName(name);
}

tamrixcore::ComponentPtr VirtualNode::CreateComponent(tamrixcore::ComponentType type) {
  return node ? node->CreateComponent(type) : nullptr;
}

tamrixcore::ComponentPtr VirtualNode::GetComponent(tamrixcore::ComponentType type) const {
  return node ? node->GetComponent(type) : nullptr;
}

void VirtualNode::AttachNode(const VirtualNode& other) {
  if (node && other.node) node->AttachNode(other.node);
}

void VirtualNode::DetachNode(const VirtualNode& other) {
  if (node && other.node) node->DetachNode(other.node);
}

void VirtualNode::SetLayer(tamrixcore::LayerMask mask) {
  if (node) node->SetLayer(mask);
}

void VirtualNode::Destroy() {
  if (view_ || IsGone(node)) return;
  GetDefaultScene()->DeleteNode(node);
}

}  // namespace glimmora::render
