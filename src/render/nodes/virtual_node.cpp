/*
 * Creates a native node in the default scene or a parent's scene, forwards calls to it while the
 * handle is set, and deletes it from the scene that made it. The constructor records which scene
 * that was, and Destroy depends on the record.
 */
#include "render/nodes/virtual_node.h"

#include "render/nodes/default_scene.h"

namespace glimmora::render {

bool IsGone(const tamrixcore::NodePtr& node) {
  return !node || node->isReleased();
}

VirtualNode::VirtualNode() {
  node = GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  node->SetName("VirtualNode");
}

VirtualNode::VirtualNode(const tamrixcore::NodePtr& parent) {
  tamrixcore::ScenePtr scene = parent && !parent->isReleased() ? parent->GetHostScene() : nullptr;
  if (scene) node = scene->CreateNode(tamrixcore::CT_NODE);  // null for a released scene
  if (node) {
    parentScene_ = scene;
    inParentScene_ = true;
  }
  // Reached with no parent, a released one, one in no scene, or a scene that made no node.
  // inParentScene_ then stays false, so Destroy turns to the default scene.
  if (!node) node = GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  node->SetName("VirtualNode");
  if (parent) parent->AttachNode(node);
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
  // The flag is kept apart from the weak pointer so that an expired parent scene is not mistaken
  // for the default one: in that case nothing is deleted.
  if (!inParentScene_) {
    GetDefaultScene()->DeleteNode(node);
  } else if (const tamrixcore::ScenePtr scene = parentScene_.lock()) {
    scene->DeleteNode(node);
  }
}

}  // namespace glimmora::render
