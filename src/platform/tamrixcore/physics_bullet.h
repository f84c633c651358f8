#pragma once
// The Bullet side of the physics world, its bodies and its joints: what the library's own physics
// files share (no header outside them includes this one). Conversions between the engine's maths
// values and Bullet's, and the state each component keeps of what it built.
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/soft_body_component.h"

namespace glimmora::tamrixcore {

inline btVector3 ToBullet(const maths::vector3& v, double scale = 1.0) {
  return {static_cast<btScalar>(v.x * scale), static_cast<btScalar>(v.y * scale),
          static_cast<btScalar>(v.z * scale)};
}
inline maths::vector3 FromBullet(const btVector3& v, double scale = 1.0) {
  return {static_cast<float>(v.x() / scale), static_cast<float>(v.y() / scale),
          static_cast<float>(v.z() / scale)};
}
inline btQuaternion ToBullet(const maths::Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
inline maths::Quaternion FromBullet(const btQuaternion& q) {
  return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
          static_cast<float>(q.z())};
}
// A rigid pose in physics units.
inline btTransform ToBullet(const maths::vector3& position, const maths::Quaternion& rotation, double scale) {
  return btTransform(ToBullet(rotation), ToBullet(position, scale));
}

// A soft-rigid world: rigid bodies and joints as in a discrete world, and soft bodies among them.
struct PhysicsWorld::Simulation {
  btSoftBodyRigidBodyCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

// What the body's pose is handed through: Bullet asks a kinematic body for its target and tells a
// dynamic one where it went (interpolated over the time carried to the next frame).
class BodyMotion : public btMotionState {
 public:
  void getWorldTransform(btTransform& transform) const override { transform = pose; }
  void setWorldTransform(const btTransform& transform) override {
    pose = transform;
    moved = true;
  }
  btTransform pose = btTransform::getIdentity();
  bool moved = false;
};

// What a body was built with: a change of any of these builds it again.
struct BodyBuild {
  CollisionShapeType type = CST_NONE;
  maths::vector3 halfExtent{0.0f};
  float radius = 0.0f, height = 0.0f;
  int axis = 2;
  maths::vector3 center{0.0f};
  const void* vertices = nullptr;
  double mass = 0.0, scale = 0.0;
  bool kinematic = false, gravity = true;
  bool operator==(const BodyBuild&) const = default;
};

struct BulletBody {
  BodyMotion motion;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
  std::optional<BodyBuild> built;
  bool inWorld = false;
  bool colliding = false;  // the collision filter it was added with: colliding or not, its group and mask
  int group = 0, mask = 0;
  bool takePose = true;  // take the node's pose when it next joins or steps (CleanMotion, a build)
  bool stopMotion = false;
  // The debug view's outline of the shape in the body's own frame (physics units, pairs of points),
  // traced by Bullet's debug drawer once per shape: a build drops it.
  std::optional<std::vector<btVector3>> outline;
  bool dynamic() const { return body && !body->isStaticOrKinematicObject(); }
};

struct BulletJoint {
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;
  double scale = 0.0;
  bool inWorld = false;
  bool stale = false;  // its rest changed: built again at the next step
};

// A soft body's simulation and its place in the world; `scale` is the world's global scale when it
// was built (its points are in physics units).
struct BulletSoftBody {
  std::unique_ptr<btSoftBody> body;
  double scale = 1.0;
  bool inWorld = false;
};

// A body's node pose, rigid (position and rotation of its world transform).
struct NodePose {
  maths::vector3 position{0.0f};
  maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
std::optional<NodePose> NodePoseOf(const IComponent& component);
// The physics world of the scene the component's node is in; null without a live one.
std::shared_ptr<PhysicsWorld> WorldOf(const IComponent& component);

// The body's simulation brought to its settings: built (again) when they changed; joins or leaves
// the world as switched; answers whether it simulates now.
bool SyncBody(RigidBodyComponent& component, PhysicsWorld& world);
void LeaveWorld(BulletBody& body, btDiscreteDynamicsWorld& world);
// The joint's constraint brought to its bodies: built while both simulate, gone otherwise.
void SyncJoint(JointComponent& joint, PhysicsWorld& world);
void DropJoint(BulletJoint& joint, btDiscreteDynamicsWorld& world);

}  // namespace glimmora::tamrixcore
