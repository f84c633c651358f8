#include "platform/tamrixcore/physics_components.h"

#include "platform/tamrixcore/component_factory.h"

#include "platform/corelib/log.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& CollisionInfo::Type() {
  static const value::NativeTypePtr record = MakeEngineType("CollisionInfo", nullptr);
  return *record;
}

const value::NativeTypeRecord& RigidBodyComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("RigidBodyComponent", &IComponent::Type(), ComponentFactory(CT_RIGID_BODY));
  return *record;
}

const value::NativeTypeRecord& SpringJointComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("SpringJointComponent", &IComponent::Type(), ComponentFactory(CT_SPRING_JOINT));
  return *record;
}

bool RigidBodyComponent::Initialize(const CollisionShape& shape, double mass) {
  if (!(mass >= 0.0)) {
    corelib::LogError("RigidBodyComponent: a mass of " + std::to_string(mass) + " is refused");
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
