/*
 * Pairs a native transform component with position and scale vectors held by the wrapper. Local
 * setters write the vector first and then pass it to the transform, while the getters here read
 * the transform. With no transform, setters still update the vectors and getters answer neutral
 * values.
 */
#include "render/nodes/trans_node.h"

#include "value/error.h"

namespace glimmora::render {

TransNode::TransNode() {
  MakeTransform();
}

TransNode::TransNode(const tamrixcore::NodePtr& parent) : VirtualNode(parent) {
  MakeTransform();
}

void TransNode::MakeTransform() {
  struct Boxes {
    maths::vector3 position{0.0f};
    maths::vector3 scale{0.0f};
  };
  const auto boxes = std::make_shared<Boxes>();
  // Both pointers share ownership of the whole struct, so it lives until the last holder of either
  // vector is gone. The zero scale is only the box's starting value and is not sent to the
  // transform.
  position = std::shared_ptr<maths::vector3>(boxes, &boxes->position);
  scale = std::shared_ptr<maths::vector3>(boxes, &boxes->scale);
  SetName("TransNode");
  trans =
      std::dynamic_pointer_cast<tamrixcore::TransformComponent>(CreateComponent(tamrixcore::CT_TRANSFORM));
}

std::shared_ptr<TransNode> TransNode::ViewOf(const tamrixcore::NodePtr& existing) {
  // make_shared needs a public constructor and the ViewTag one is protected, so this local type
  // opens it up.
  struct View : TransNode {
    View() : TransNode(ViewTag{}) {}
  };
  auto view = std::make_shared<View>();
  view->node = existing;
  // A null node gives a view without a transform, not a null result.
  view->trans =
      existing ? existing->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
  view->position = std::make_shared<maths::vector3>(0.0f);
  view->scale = std::make_shared<maths::vector3>(0.0f);
  return view;
}

// Writes into the existing vector instead of replacing the pointer, so whoever shares the box sees
// the change.
void TransNode::SetLocalPosition(float x, float y, float z) {
  *position = {x, y, z};
  if (trans) trans->SetLocalPosition(*position);
}

void TransNode::SetLocalPosition(const maths::vector3& p) {
  SetLocalPosition(p.x, p.y, p.z);
}

void TransNode::SetLocalScale(float x, float y, float z) {
  *scale = {x, y, z};
  if (trans) trans->SetLocalScale(*scale);
}

void TransNode::SetLocalScale(const maths::vector3& s) {
  // Goes through the virtual three-float form, so a subclass that overrides only that form also
  // catches this one.
  SetLocalScale(s.x, s.y, s.z);
}

void TransNode::SetLocalRotation(const maths::Quaternion& q) {
  if (trans) trans->SetLocalRotation(q);
}

maths::vector3 TransNode::GetLocalScale() const {
  // The fallbacks here and below are neutral: scale one, no rotation, identity matrix, position
  // zero.
  return trans ? trans->GetLocalScale() : maths::vector3(1.0f);
}

maths::Quaternion TransNode::GetLocalRotation() const {
  return trans ? trans->GetLocalRotation() : maths::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

maths::Matrix44 TransNode::GetWorldTransform() const {
  return trans ? trans->GetWorldTransform() : maths::Matrix44(1.0f);
}

maths::vector3 TransNode::GetWorldScale() const {
  return trans ? trans->GetWorldScale() : maths::vector3(1.0f);
}

maths::vector3 TransNode::GetWorldPosition() const {
  return trans ? trans->GetWorldPosition() : maths::vector3(0.0f);
}

maths::Quaternion TransNode::GetWorldRotation() const {
  return trans ? trans->GetWorldRotation() : maths::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

void TransNode::SetWorldPosition(const maths::vector3& p) {
  // Without a transform there is no way to work out the local position, so the vector stays as it
  // was.
  if (!trans) return;
  // Under an unrotated, unscaled parent at x = 10, setting world x = 12 leaves 2 in the local
  // position, which is read back next.
  trans->SetWorldPosition(p);
  *position = trans->GetLocalPosition();
}

void TransNode::RigidBodyComponent(const tamrixcore::CollisionShape& shape, double mass) {
  // A second call's shape and mass are ignored; only a failed creation is tried again.
  if (rigid) return;
  rigid =
      std::dynamic_pointer_cast<tamrixcore::RigidBodyComponent>(CreateComponent(tamrixcore::CT_RIGID_BODY));
  if (rigid) rigid->Initialize(shape, mass);
}

void TransNode::SpringJointComponent(const VirtualNode& other, std::optional<maths::vector3> anchor) {
  // The body test comes before the test for an existing joint, so a missing body raises the error
  // instead of passing unnoticed.
  if (!rigid) throw value::Error("sprint need rigid component");
  if (spring) return;
  spring = std::dynamic_pointer_cast<tamrixcore::SpringJointComponent>(
      CreateComponent(tamrixcore::CT_SPRING_JOINT));
  if (!spring) return;
  if (anchor)
    spring->Connect(other.node, *anchor);
  else
    spring->Connect(other.node);
}

}  // namespace glimmora::render
