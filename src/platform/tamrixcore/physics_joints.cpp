// A joint's simulation: one Bullet six-axis spring constraint between its two bodies, its frames
// taken from the joint's rest and its pivot, its limits and springs from the component at every step.
#include <cmath>

#include "platform/tamrixcore/physics_bullet.h"

namespace glimmora::tamrixcore {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Null unless the component has a body that is in the world at present; SyncJoint takes null as a
// reason to drop the constraint.
btRigidBody* SimulatingBody(const std::shared_ptr<RigidBodyComponent>& component) {
  BulletBody* bullet = component ? component->Bullet() : nullptr;
  return bullet && bullet->inWorld ? bullet->body.get() : nullptr;
}

// Frames that meet when body B lies at its rest: A's at the pivot with A's axes, B's at its anchor.
std::unique_ptr<btGeneric6DofSpring2Constraint> MakeConstraint(const JointComponent& joint, btRigidBody& a,
                                                               btRigidBody& b, double scale) {
  // The rest is read unchecked, so callers must make sure Rest() holds a value, as SyncJoint does.
  const JointRest& rest = *joint.Rest();
  const maths::vector3 pivot = rest.position + rest.rotation * joint.GetAnchor();
  const btTransform inA(btQuaternion::getIdentity(), ToBullet(pivot, scale));
  // The inverse rotation cancels the rest rotation, so both frames coincide at rest. With no
  // rotation, a rest position of (0, 2, 0) and an anchor of (0, -1, 0), the pivot is (0, 1, 0) in
  // A's space and the offset between the frames is zero.
  const btTransform inB(ToBullet(glm::inverse(rest.rotation)), ToBullet(joint.GetAnchor(), scale));
  return std::make_unique<btGeneric6DofSpring2Constraint>(a, b, inA, inB, RO_XYZ);
}

void ApplySettings(const JointComponent& joint, btGeneric6DofSpring2Constraint& constraint, double scale) {
  constraint.setLinearLowerLimit(ToBullet(joint.LinearLow(), scale));
  constraint.setLinearUpperLimit(ToBullet(joint.LinearHigh(), scale));
  constraint.setAngularLowerLimit(ToBullet(joint.AngularLow(), kRadiansPerDegree));
  constraint.setAngularUpperLimit(ToBullet(joint.AngularHigh(), kRadiansPerDegree));
  const JointComponent::Springs& springs = joint.GetSprings();
  for (int axis = 0; axis < 3; ++axis) {
    const float stiffness[2] = {springs.stiffLinear[axis], springs.stiffAngular[axis]};
    const float damping[2] = {springs.dampingLinear[axis], springs.dampingAngular[axis]};
    for (int kind = 0; kind < 2; ++kind) {
      // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5, so angular y is 1 + 3 =
      // 4.
      const int index = axis + 3 * kind;
      const bool on = stiffness[kind] != 0.0f;
      constraint.enableSpring(index, on);
      // Zero stiffness switches the spring off, and damping set on that axis then has no effect.
      if (!on) continue;
      constraint.setStiffness(index, stiffness[kind]);
      constraint.setDamping(index, damping[kind]);
      // Zero is the rest itself, because MakeConstraint lets the frames meet there.
      constraint.setEquilibriumPoint(index, 0);
    }
  }
}

}  // namespace

void DropJoint(BulletJoint& joint, btDiscreteDynamicsWorld& world) {
  // The world keeps a plain pointer to the constraint, so it must be taken out before the reset
  // destroys it.
  if (joint.constraint && joint.inWorld) world.removeConstraint(joint.constraint.get());
  joint.constraint.reset();
  joint.inWorld = false;
  joint.a = joint.b = nullptr;
}

void SyncJoint(JointComponent& joint, PhysicsWorld& world) {
  btDiscreteDynamicsWorld& bulletWorld = world.simulation().world;
  BulletJoint& bullet = joint.MakeBullet();
  btRigidBody* a = SimulatingBody(joint.OwnBody());
  btRigidBody* b = SimulatingBody(joint.GetConnectedBody());
  const bool acts = joint.isActiveHierarchy() && a && b && joint.Rest();
  const double scale = world.GetGlobalScale();
  // The frames are fixed at construction in physics units, so another body or another scale needs
  // a new constraint; limits and springs alone do not.
  if (!acts || bullet.stale || bullet.a != a || bullet.b != b || bullet.scale != scale)
    DropJoint(bullet, bulletWorld);
  if (!acts) return;
  if (!bullet.constraint) {
    bullet.constraint = MakeConstraint(joint, *a, *b, scale);
    bullet.a = a;
    bullet.b = b;
    bullet.scale = scale;
    bullet.stale = false;
  }
  ApplySettings(joint, *bullet.constraint, scale);
  if (!bullet.inWorld) {
    bulletWorld.addConstraint(bullet.constraint.get(), /*disableCollisionsBetweenLinkedBodies=*/true);
    bullet.inWorld = true;
  }
}

}  // namespace glimmora::tamrixcore
