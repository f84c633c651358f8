#include "platform/tamrixcore/physics_components.h"

#include "platform/tamrixcore/component_factory.h"

#include "platform/corelib/log.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::tamrixcore {

const core::NativeTypeRecord& CollisionInfo::Type() {
  static const core::NativeTypeRecord& record = RegisterEngineType("CollisionInfo", nullptr);
  return record;
}

const core::NativeTypeRecord& RigidBodyComponent::Type() {
  static const core::NativeTypeRecord& record =
      RegisterEngineType("RigidBodyComponent", &IComponent::Type(), ComponentFactory(CT_RIGID_BODY));
  return record;
}

const core::NativeTypeRecord& SpringJointComponent::Type() {
  static const core::NativeTypeRecord& record =
      RegisterEngineType("SpringJointComponent", &IComponent::Type(), ComponentFactory(CT_SPRING_JOINT));
  return record;
}

bool RigidBodyComponent::Initialize(const CollisionShape& shape, double mass) {
  if (!(mass >= 0.0)) {
    corelib::ILogSystem::Instance().Error("RigidBodyComponent: a mass of " + std::to_string(mass) +
                                          " is refused");
    return false;
  }
  shape_ = shape;
  Shape = shape.type;
  Mass = mass;
  return true;
}

bool SpringJointComponent::Connect(const std::shared_ptr<Node>& other, const maths::vector3& anchor) {
  if (!other || other->isReleased()) return false;
  other_ = other;
  anchor_ = anchor;
  return true;
}

}  // namespace glimmora::tamrixcore
