#include "platform/tamrixcore/transform_component.h"

#include "platform/tamrixcore/component_factory.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/tamrixcore/node.h"

namespace glimmora::tamrixcore {

namespace {

// The transform of the nearest ancestor that has one: the frame this transform's values are in.
std::shared_ptr<TransformComponent> ParentTransform(const TransformComponent& transform) {
  auto host = transform.GetHostNode();
  for (NodePtr n = host ? host->GetParent() : nullptr; n; n = n->GetParent()) {
    if (auto t = n->GetComponentAs<TransformComponent>(CT_TRANSFORM)) return t;
  }
  return nullptr;
}

maths::Quaternion ParentWorldRotation(const TransformComponent& transform) {
  auto parent = ParentTransform(transform);
  return parent ? parent->GetWorldRotation() : maths::Quaternion{1.0f, 0.0f, 0.0f, 0.0f};
}

}  // namespace

const core::NativeTypeRecord& TransformComponent::Type() {
  static const core::NativeTypeRecord& record =
      RegisterEngineType("TransformComponent", &IComponent::Type(), ComponentFactory(CT_TRANSFORM));
  return record;
}

maths::Matrix44 TransformComponent::GetLocalTransform() const {
  maths::Matrix44 m = glm::translate(maths::Matrix44(1.0f), position_);
  m *= glm::mat4_cast(rotation_);
  return glm::scale(m, scale_);
}

maths::Matrix44 TransformComponent::GetParentWorldTransform() const {
  auto parent = ParentTransform(*this);
  return parent ? parent->GetWorldTransform() : maths::Matrix44(1.0f);
}

maths::Matrix44 TransformComponent::GetWorldTransform() const {
  return GetParentWorldTransform() * GetLocalTransform();
}

maths::vector3 TransformComponent::GetWorldPosition() const {
  return maths::vector3(GetWorldTransform()[3]);
}

maths::Quaternion TransformComponent::GetWorldRotation() const {
  const maths::Quaternion parent = ParentWorldRotation(*this);
  return glm::normalize(parent * rotation_);
}

maths::vector3 TransformComponent::GetWorldScale() const {
  const maths::Matrix44 m = GetWorldTransform();
  return {glm::length(maths::vector3(m[0])), glm::length(maths::vector3(m[1])),
          glm::length(maths::vector3(m[2]))};
}

void TransformComponent::SetWorldPosition(const maths::vector3& p) {
  position_ = maths::vector3(glm::inverse(GetParentWorldTransform()) * maths::vector4(p, 1.0f));
}

void TransformComponent::SetWorldRotation(const maths::Quaternion& q) {
  const maths::Quaternion parent = ParentWorldRotation(*this);
  rotation_ = glm::normalize(glm::inverse(parent) * q);
}

}  // namespace glimmora::tamrixcore
