#pragma once
// TransNode: a node wrapper with a transform component. `position` holds the local position last set
// through the wrapper (GetLocalPosition answers it, not the transform); `scale` carries the scales the
// wrapper passes on. Both are shared boxes, so that a view over this wrapper's node (a light's shadow
// camera) shares the very same vectors. The rigid-body and spring-joint components are made on
// demand, once.
#include <memory>
#include <optional>

#include "maths/maths.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/nodes/virtual_node.h"

namespace glimmora::render {

class TransNode : public VirtualNode {
 public:
  // VirtualNode's constructor, then names the node "TransNode" and makes its transform.
  TransNode();
  // The same under the parent node (VirtualNode's form under a parent).
  explicit TransNode(const tamrixcore::NodePtr& parent);

  std::shared_ptr<maths::vector3> position;
  std::shared_ptr<maths::vector3> scale;
  std::shared_ptr<tamrixcore::TransformComponent> trans;
  std::shared_ptr<tamrixcore::RigidBodyComponent> rigid;
  std::shared_ptr<tamrixcore::SpringJointComponent> spring;

  void SetLocalPosition(float x, float y, float z);
  void SetLocalPosition(const maths::vector3& p);
  // Overridable: a wrapper whose scale is not its own to change (an item of skinned meshes) ignores it.
  virtual void SetLocalScale(float x, float y, float z);
  virtual void SetLocalScale(const maths::vector3& s);
  void SetLocalRotation(const maths::Quaternion& q);
  // The vector last set through the wrapper (or by SetWorldPosition), itself.
  const maths::vector3& GetLocalPosition() const { return *position; }

  maths::vector3 GetLocalScale() const;
  maths::Quaternion GetLocalRotation() const;
  maths::Matrix44 GetWorldTransform() const;
  maths::vector3 GetWorldScale() const;
  maths::vector3 GetWorldPosition() const;
  maths::Quaternion GetWorldRotation() const;
  // Sets the world position, then takes the transform's resulting local position into `position`.
  void SetWorldPosition(const maths::vector3& p);

  // A view over an existing native node (a skeleton's joint): `node` is that node, `trans` its
  // transform component, `position` and `scale` fresh zero vectors; nothing is made, and the view's
  // Destroy does nothing.
  static std::shared_ptr<TransNode> ViewOf(const tamrixcore::NodePtr& existing);

  // The first call makes the rigid body with the shape and mass; later calls do nothing.
  void RigidBodyComponent(const tamrixcore::CollisionShape& shape, double mass);
  // Raises "sprint need rigid component" without a rigid body. The first call makes the joint and
  // connects it to the other wrapper's node (at the anchor when given); later calls do nothing.
  void SpringJointComponent(const VirtualNode& other, std::optional<maths::vector3> anchor = std::nullopt);

 protected:
  explicit TransNode(ViewTag tag) : VirtualNode(tag) {}
  // Neither node nor transform is made; the derived wrapper fills `node`, `trans` and the boxes.
  explicit TransNode(BuildsOwnNodeTag tag) : VirtualNode(tag) {}

 private:
  // The boxes, made in one allocation, the name and the transform.
  void MakeTransform();
};

}  // namespace glimmora::render
