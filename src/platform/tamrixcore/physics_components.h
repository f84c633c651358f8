#pragma once
// The physics a node carries: a rigid body (RigidBodyComponent) and the joints from its body to
// another (SpringJointComponent, ConfigurableJointComponent). They simulate in the physics world of
// their node's scene (physics_world.h), which they join when they wake; the world reads their
// settings at every step, so a setting changed at any time counts from the next step on.
//
// A body's collision shape is a box, a sphere, a capsule, a cylinder, a cone or a mesh (its vertices'
// convex hull), in the node's space and scene units. `Shape` names the kind; the sizes are those of
// the last shape given (Initialize, SetCollisionShape, the size setters and SetShapeField), or the
// engine's default sizes when the kind changed since: a box of half extent 0.5, a sphere of radius
// 0.5, a capsule of radius 0.5 and height 1 (between its two half-sphere centres), a cylinder of half
// extent 0.5 (its radius is the x half extent, its half height the y one), a cone of radius 0.5 and
// height 1 (its base centre half the height below the node's origin); cylinders and cones stand along
// the node's y axis; a mesh without vertices is the default box.
//
// Body kinds: dynamic (mass above 0), kinematic (IsKinematic: moved by its node, pushes others),
// static (mass 0). A fresh body is a dynamic default box of mass 1 with gravity, collision and
// simulation on. Bodies roll and spin against each other with a friction of 0.1, so that round
// shapes come to rest.
//
// A joint lies on the node of its own body (body A), or on a node below it (a node carries one
// component of a kind, so a second joint of a kind from one body needs a node of its own; body A is
// the body of the nearest node upwards that has one), and connects the body of another node (body B);
// its limits and springs act on body B's pose relative to body A, measured from the joint's rest:
// the relative pose when the joint was connected, or when SetEquilibriumPoint was last called. The
// pivot is body B's anchor (a point in B's node space, its origin by default). Limits are given per
// axis of body A's frame, linear in scene units and angular in degrees; an axis whose low limit lies
// above its high limit is free (every axis of a fresh joint is), equal limits lock it.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

class PhysicsWorld;
class RigidBodyComponent;
struct BulletBody;
struct BulletJoint;

// A collision shape: a box or cylinder of a half extent, a sphere, capsule or cone of a radius (a
// capsule's height between its half-sphere centres, a cone's from base to tip), or a mesh.
struct CollisionShape {
  CollisionShapeType type = CST_NONE;
  maths::vector3 halfExtent{0.0f};
  float radius = 0.0f;
  float height = 0.0f;
  // A capsule lies along its body's x (1), y (2) or z (3) axis, centred at `center` in the node's
  // space (a shape collider's axis code and local centre; a rigid body's capsule stands along y).
  int axis = 2;
  maths::vector3 center{0.0f};
  VertexStreamPtr vertices;
  IndicesStreamPtr indices;
};

// The shape of that kind with the engine's default sizes.
CollisionShape DefaultCollisionShape(CollisionShapeType type);

// One contact of the last step: the other body and the contact points on this body (a list of
// world positions, scene units).
class CollisionInfo : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  CollisionInfo(std::weak_ptr<RigidBodyComponent> other, value::Value points)
      : other_(std::move(other)), points_(std::move(points)) {}
  std::shared_ptr<RigidBodyComponent> GetCollisionObject() const { return other_.lock(); }
  const value::Value& GetCollisionPoints2() const { return points_; }

 private:
  std::weak_ptr<RigidBodyComponent> other_;
  value::Value points_;
};

class RigidBodyComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit RigidBodyComponent(const std::shared_ptr<Node>& host);
  ~RigidBodyComponent() override;

  // Sets the shape and mass; false for a negative mass.
  bool Initialize(const CollisionShape& shape, double mass);
  // The shape the body simulates with (its kind is `Shape`).
  virtual CollisionShape GetCollisionShape() const;
  // The body's object id in collision records: made from its static id, positive.
  int GetObjectId() const;
  // The shape of that kind with the default sizes.
  void SetCollisionShape(CollisionShapeType type);
  // Sizes of the present shape; a negative size is refused (logged).
  bool SetBoxHalfExtent(const maths::vector3& halfExtent);
  bool SetCapsuleRadius(float radius);
  bool SetCapsuleHeight(float height);
  // A size of the present shape by its field name: BoxHalfExtent (a box's), SphereRadius,
  // CapsuleAxis (1 = x, 2 = y, 3 = z), CapsuleHeight, CapsuleRadius, CylinderHalfExtent, ConeRadius,
  // ConeHeight (vectors for the half extents, numbers otherwise). False, logged, for a name the
  // present kind has no field of, a value of another kind, a negative size or an axis code out of
  // range; the shape is then unchanged.
  bool SetShapeField(std::string_view field, const value::Value& value);

  // The physics debug view draws the outline of the body's collision shape while this is on
  // (PhysicsWorld::DebugLines).
  void EnableDebug() { debug_ = true; }
  void DisableDebug() { debug_ = false; }
  bool IsDebugEnabled() const { return debug_; }

  CollisionShapeType Shape = CST_BOX;
  double Mass = 1.0;
  bool UseGravity = true;
  bool IsKinematic = false;
  void SetKinematic(bool kinematic) { IsKinematic = kinematic; }

  // The collision filter: the groups the body is in and the groups it collides with (bit sets; a pair
  // collides when each one's mask holds a group of the other). Unset: the default group, colliding
  // with every group.
  std::optional<int> CollisionGroup;
  std::optional<int> CollisionMask;

  void EnableCollision() { collision_ = true; }
  void DisableCollision() { collision_ = false; }
  bool IsCollisionEnabled() const { return collision_; }
  void EnableSimulation() { simulation_ = true; }
  void DisableSimulation() { simulation_ = false; }
  bool IsSimulationEnabled() const { return simulation_; }
  // Stops the body: no velocity and no force; it takes its node's pose again.
  void CleanMotion();

  // The body's pose and motion in the world (scene units); its node's pose before it first
  // simulated.
  maths::vector3 GetWorldPosition() const;
  maths::Quaternion GetWorldRotation() const;
  maths::vector3 GetLinearVelocity() const;
  maths::vector3 GetAngularVelocity() const;  // radians per second
  void SetLinearVelocity(const maths::vector3& velocity);

  // The contacts of the last step (or what a host fed with SetCollisionInfo since).
  const std::vector<std::shared_ptr<CollisionInfo>>& GetCollisionInfo() const { return collisions_; }
  void SetCollisionInfo(std::vector<std::shared_ptr<CollisionInfo>> contacts) {
    collisions_ = std::move(contacts);
  }

  // The physics world's side of the body (physics_bodies.cpp).
  BulletBody* Bullet() const { return bullet_.get(); }
  BulletBody& MakeBullet();

 protected:
  RigidBodyComponent(ComponentType kind, const std::shared_ptr<Node>& host);
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void Leave();
  CollisionShape shape_;
  bool collision_ = true;
  bool simulation_ = true;
  bool debug_ = false;
  std::vector<std::shared_ptr<CollisionInfo>> collisions_;
  std::unique_ptr<BulletBody> bullet_;
  std::weak_ptr<PhysicsWorld> world_;
};

// A collision-only shape that follows its node: a kinematic body without gravity whose contacts the
// physics world also lists as collision records (PhysicsWorld::GetCollisionRecords). The capsule's
// height is the length between its half-sphere centres, along the axis code CapsuleAxis (1 = x,
// 2 = y, 3 = z, so that the default x lies along a bone), centred at LocalCenter in the node's space.
class ShapeColliderComponent : public RigidBodyComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit ShapeColliderComponent(const std::shared_ptr<Node>& host);
  CollisionShape GetCollisionShape() const override;

  // The mesh form: a triangle mesh over a vertex stream (positions in the node's space) and an index
  // stream (whole triples below its vertices). A shape collider of that form is the shape a soft body
  // is made from (SoftBodyComponent::Init): it stays out of the simulation itself, so that the soft
  // body made from it does not start inside it. False, logged, and the shape unchanged, for streams
  // that do not make such a mesh.
  bool BuildMeshShape(const VertexStreamPtr& vertices, const IndicesStreamPtr& indices);

  CollisionShapeType ShapeType = CST_CAPSULE;
  float CapsuleHeight = 1.0f;
  float CapsuleRadius = 0.5f;
  int CapsuleAxis = 1;
  maths::vector3 LocalCenter{0.0f};

 private:
  VertexStreamPtr meshVertices_;
  IndicesStreamPtr meshIndices_;
};

// The rest of a joint: body B's pose in body A's space (scene units).
struct JointRest {
  maths::vector3 position{0.0f};
  maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class JointComponent : public IComponent {
 public:
  ~JointComponent() override;

  // Connects body B and takes the present relative pose as the joint's rest; false (logged) for an
  // absent or released body, or the joint's own body.
  bool ConnectBody(const std::shared_ptr<RigidBodyComponent>& body);
  // Connects the body of another node (looked up when the joint comes to act), with its pivot at
  // `anchor` in that node's space; false for an absent or released node.
  bool Connect(const std::shared_ptr<Node>& other, const maths::vector3& anchor = maths::vector3(0.0f));
  // Body B: the body connected, or the body of the node connected; null before either.
  std::shared_ptr<RigidBodyComponent> GetConnectedBody() const;
  std::shared_ptr<Node> GetConnectedNode() const;
  maths::vector3 GetAnchor() const { return anchor_; }

  void SetLinearLimit(const maths::vector3& low, const maths::vector3& high);
  void SetAngularLimit(const maths::vector3& low, const maths::vector3& high);
  const maths::vector3& LinearLow() const { return linearLow_; }
  const maths::vector3& LinearHigh() const { return linearHigh_; }
  const maths::vector3& AngularLow() const { return angularLow_; }
  const maths::vector3& AngularHigh() const { return angularHigh_; }
  // Takes the present relative pose as the rest again (the springs pull towards it).
  void SetEquilibriumPoint();
  const std::optional<JointRest>& Rest() const { return rest_; }

  // Springs, by axis of body A's frame (linear, then angular); none on a configurable joint.
  struct Springs {
    maths::vector3 stiffLinear{0.0f}, stiffAngular{0.0f};
    maths::vector3 dampingLinear{0.0f}, dampingAngular{0.0f};
  };
  const Springs& GetSprings() const { return springs_; }

  // The physics world's side of the joint (physics_joints.cpp).
  BulletJoint* Bullet() const { return bullet_.get(); }
  BulletJoint& MakeBullet();
  // Body A: the body of the joint's node or of its nearest ancestor that has one.
  std::shared_ptr<RigidBodyComponent> OwnBody() const;

 protected:
  JointComponent(ComponentType kind, const std::shared_ptr<Node>& host);
  void OnAwake() override;
  void OnDestroy() override;
  Springs springs_;

 private:
  void Leave();
  std::weak_ptr<RigidBodyComponent> connected_;
  std::weak_ptr<Node> connectedNode_;
  maths::vector3 anchor_{0.0f};
  maths::vector3 linearLow_{1.0f}, linearHigh_{-1.0f};
  maths::vector3 angularLow_{1.0f}, angularHigh_{-1.0f};
  std::optional<JointRest> rest_;
  std::unique_ptr<BulletJoint> bullet_;
  std::weak_ptr<PhysicsWorld> world_;
};

// A joint with springs: a fresh one pulls along every linear axis with stiffness 10 and damping 0.5.
class SpringJointComponent : public JointComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit SpringJointComponent(const std::shared_ptr<Node>& host);
  void SetStiffness(const maths::vector3& linear, const maths::vector3& angular);
  void SetDamping(const maths::vector3& linear, const maths::vector3& angular);
};

// A joint of limits only.
class ConfigurableJointComponent : public JointComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit ConfigurableJointComponent(const std::shared_ptr<Node>& host)
      : JointComponent(CT_CONFIGURABLE_JOINT, host) {}
};

}  // namespace glimmora::tamrixcore
