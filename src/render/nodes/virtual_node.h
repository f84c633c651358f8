#pragma once
// VirtualNode: the root of the node wrappers. A wrapper owns exactly one native node of the default
// scene, made by its constructor, and keeps the node's components as public members; callers reach
// into the members for what the wrapper does not forward. Dropping the wrapper leaves the node in its
// scene: the owner calls Destroy, which deletes the node (and everything attached under it) once.
//
// A wrapper made under a parent node lies in the parent's scene and is attached under it before any
// component is made, so that no scene is looked up by name and each component wakes once, as it is
// made (a wrapper made in the default scene and attached later wakes its components a second time).
//
// A wrapper view is made without running the constructors: its maker fills the members with native
// objects that another owner holds (a light's shadow cameras share the light's node and transform).
// A view owns nothing, so its Destroy does nothing.
#include <memory>
#include <string>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::render {

class VirtualNode {
 public:
  // Makes a CT_NODE node in the scene of defiend.default_scene_name, named "VirtualNode".
  VirtualNode();
  // Makes a CT_NODE node in the parent's scene, named "VirtualNode", attached under the parent. An
  // absent parent makes the node in the default scene, unattached; so does a parent that is released
  // or lies in no scene, which refuses the node with the message of AttachNode.
  explicit VirtualNode(const tamrixcore::NodePtr& parent);
  virtual ~VirtualNode() = default;
  VirtualNode(const VirtualNode&) = delete;
  VirtualNode& operator=(const VirtualNode&) = delete;

  tamrixcore::NodePtr node;

  void SetName(const std::string& name);
  tamrixcore::ComponentPtr CreateComponent(tamrixcore::ComponentType type);
  tamrixcore::ComponentPtr GetComponent(tamrixcore::ComponentType type) const;
  // Attaches (detaches) the other wrapper's node under this node.
  void AttachNode(const VirtualNode& other);
  void DetachNode(const VirtualNode& other);
  void SetLayer(tamrixcore::LayerMask mask);
  // Deletes the node from the scene of defiend.default_scene_name at the time of the call (a wrapper
  // made under a parent: from the parent's scene), unless the node is gone already (destroyed before,
  // or deleted with an ancestor). `node` keeps its handle.
  void Destroy();

  // True for a view over native objects that another wrapper owns.
  bool IsView() const { return view_; }

 protected:
  struct ViewTag {};
  // The view form: makes nothing.
  explicit VirtualNode(ViewTag) : view_(true) {}
  // For a wrapper that makes its own native node (and owns it, as the constructor's would be).
  struct BuildsOwnNodeTag {};
  explicit VirtualNode(BuildsOwnNodeTag) {}

 private:
  bool view_ = false;
  bool inParentScene_ = false;
  std::weak_ptr<tamrixcore::Scene> parentScene_;
};

// Absent, or a native object whose native side has been released.
bool IsGone(const tamrixcore::NodePtr& node);

}  // namespace glimmora::render
