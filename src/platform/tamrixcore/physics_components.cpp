/*
 * Keeps the settings of rigid bodies, shape colliders and joints, and reads poses and velocities
 * back from Bullet. Body setters mostly change plain members; SyncBody later compares these with
 * the last build and rebuilds on a difference. OnAwake registers a component with its scene's
 * world, and Leave undoes that from OnDestroy or the destructor. The Bullet state is made on
 * demand, so readers must cope with its absence. Lengths here are in engine units: they are
 * multiplied by the global scale on the way to Bullet and divided by it on the way back.
 */
#include "platform/tamrixcore/physics_components.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_bullet.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {

namespace {

// Zero is accepted. A NaN passed in fails the comparison and is refused like a negative size.
bool NonNegative(float size, const char* what) {
  if (size >= 0.0f) return true;
  corelib::LogError(std::string("RigidBodyComponent: a ") + what + " of " + std::to_string(size) +
                    " is refused");
  return false;
}

}  // namespace

const value::NativeTypeRecord& CollisionInfo::Type() {
  static const value::NativeTypePtr record = MakeEngineType("CollisionInfo", nullptr);
  return *record;
}

const value::NativeTypeRecord& RigidBodyComponent::Type() {
  // The record is made on the first call and shared by later ones. Asking for the base's Type()
  // inside the initializer makes sure the base record exists first.
  static const value::NativeTypePtr record =
      MakeEngineType("RigidBodyComponent", &IComponent::Type(), ComponentFactory(CT_RIGID_BODY));
  return *record;
}

const value::NativeTypeRecord& ShapeColliderComponent::Type() {
  static const value::NativeTypePtr record = MakeEngineType(
      "ShapeColliderComponent", &RigidBodyComponent::Type(), ComponentFactory(CT_SHAPECOLLIDER));
  return *record;
}

const value::NativeTypeRecord& SpringJointComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("SpringJointComponent", &IComponent::Type(), ComponentFactory(CT_SPRING_JOINT));
  return *record;
}

const value::NativeTypeRecord& ConfigurableJointComponent::Type() {
  static const value::NativeTypePtr record = MakeEngineType("ConfigurableJointComponent", &IComponent::Type(),
                                                            ComponentFactory(CT_CONFIGURABLE_JOINT));
  return *record;
}

// Fills in every size whatever the type, so a shape can be read as any kind: a unit box, a sphere
// of diameter 1, or a cylinder, cone or capsule with height 1.
CollisionShape DefaultCollisionShape(CollisionShapeType type) {
  CollisionShape shape;
  shape.type = type;
  shape.halfExtent = maths::vector3(0.5f);
  shape.radius = 0.5f;
  shape.height = 1.0f;
  return shape;
}

std::shared_ptr<PhysicsWorld> WorldOf(const IComponent& component) {
  NodePtr host = component.GetHostNode();
  ScenePtr scene = host ? host->GetHostScene() : nullptr;
  return scene && !scene->isReleased() ? scene->GetPhysicWorld() : nullptr;
}

// Empty only when the component has no node. A node without a transform counts as standing at the
// origin unrotated, so callers can tell "nowhere" from "at the origin".
std::optional<NodePose> NodePoseOf(const IComponent& component) {
  const Node* node = component.HostNode();
  const TransformComponent* transform = node ? node->GetTransform() : nullptr;
  if (!node) return std::nullopt;
  if (!transform) return NodePose{};
  return NodePose{transform->GetWorldPosition(), transform->GetWorldRotation()};
}

// Bodies.

RigidBodyComponent::RigidBodyComponent(const std::shared_ptr<Node>& host)
    : RigidBodyComponent(CT_RIGID_BODY, host) {}

RigidBodyComponent::RigidBodyComponent(ComponentType kind, const std::shared_ptr<Node>& host)
    : IComponent(kind, host), shape_(DefaultCollisionShape(CST_BOX)) {}

int RigidBodyComponent::GetObjectId() const {
  // FNV-1a over the static id, kept positive and non-zero.
  std::uint32_t hash = 2166136261u;
  // The cast keeps bytes from 0x80 up from being sign-extended, which would flip the upper bits of
  // the hash where char is signed. The last line drops the top bit and sets the lowest, so hashes
  // 4 and 5 both give 5: ids can coincide and are no proof of identity.
  for (const char c : GetStaticID()) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return static_cast<int>(hash & 0x7fffffffu) | 1;
}

ShapeColliderComponent::ShapeColliderComponent(const std::shared_ptr<Node>& host)
    : RigidBodyComponent(CT_SHAPECOLLIDER, host) {
  Shape = CST_CAPSULE;
  Mass = 0.0;
  UseGravity = false;
  IsKinematic = true;
}

// Starts from the default sizes; only a capsule takes its own dimensions and a mesh its streams.
// The local centre applies to each type, and MakeShape turns a non-zero one into an offset.
CollisionShape ShapeColliderComponent::GetCollisionShape() const {
  CollisionShape shape = DefaultCollisionShape(ShapeType);
  if (ShapeType == CST_CAPSULE) {
    shape.radius = CapsuleRadius;
    shape.height = CapsuleHeight;
    shape.axis = CapsuleAxis;
  }
  if (ShapeType == CST_MESH) {
    shape.vertices = meshVertices_;
    shape.indices = meshIndices_;
  }
  shape.center = LocalCenter;
  return shape;
}

// Checks everything before storing anything, so a refused mesh leaves the former shape in place.
// On success the collider becomes a mesh, and SyncBody then no longer simulates it as a body of
// its own.
bool ShapeColliderComponent::BuildMeshShape(const VertexStreamPtr& vertices,
                                            const IndicesStreamPtr& indices) {
  const VertexStream::Attribute* positions = vertices ? vertices->Find(ATTRIBUTE_POSITION) : nullptr;
  // Three indices make a triangle, so 6 are accepted and 7 refused.
  if (!positions || positions->components < 3 || positions->vertexCount() == 0 || !indices ||
      indices->GetIndicesCount() == 0 || indices->GetIndicesCount() % 3 != 0) {
    corelib::LogError("ShapeColliderComponent: a mesh shape needs vertex positions and whole triangles");
    return false;
  }
  const std::size_t count = positions->vertexCount();
  // With 4 vertices the valid indices are 0 to 3; an index of 4 would read past the positions.
  for (std::uint32_t index : indices->Indices())
    if (index >= count) {
      corelib::LogError("ShapeColliderComponent: the index " + std::to_string(index) + " lies past the " +
                        std::to_string(count) + " vertices of the mesh shape");
      return false;
    }
  meshVertices_ = vertices;
  meshIndices_ = indices;
  ShapeType = CST_MESH;
  Shape = CST_MESH;
  return true;
}

RigidBodyComponent::~RigidBodyComponent() {
  Leave();
}

bool RigidBodyComponent::Initialize(const CollisionShape& shape, double mass) {
  // Written as a negated comparison so that NaN is refused along with negative masses; a plain
  // mass < 0.0 would let NaN through. Zero is allowed and gives a body that forces do not move.
  if (!(mass >= 0.0)) {
    corelib::LogError("RigidBodyComponent: a mass of " + std::to_string(mass) + " is refused");
    return false;
  }
  shape_ = shape;
  Shape = shape.type;
  Mass = mass;
  return true;
}

// Shape can be set without shape_ following, so the stored sizes count only while the types agree.
// With a sphere of radius 2 stored, setting Shape to CST_BOX yields the default box; setting it
// back yields radius 2 again, as nothing was overwritten.
CollisionShape RigidBodyComponent::GetCollisionShape() const {
  return shape_.type == Shape ? shape_ : DefaultCollisionShape(Shape);
}

void RigidBodyComponent::SetCollisionShape(CollisionShapeType type) {
  Shape = type;
  shape_ = DefaultCollisionShape(type);
}

bool RigidBodyComponent::SetBoxHalfExtent(const maths::vector3& halfExtent) {
  if (!NonNegative(std::min({halfExtent.x, halfExtent.y, halfExtent.z}), "half extent")) return false;
  // Starting from GetCollisionShape rather than shape_ brings the stored type in line with Shape
  // first. Otherwise, after a direct change of Shape, the new size would be stored under the old
  // type and ignored. The capsule setters do the same.
  shape_ = GetCollisionShape();
  shape_.halfExtent = halfExtent;
  return true;
}

bool RigidBodyComponent::SetCapsuleRadius(float radius) {
  if (!NonNegative(radius, "radius")) return false;
  shape_ = GetCollisionShape();
  shape_.radius = radius;
  return true;
}

bool RigidBodyComponent::SetCapsuleHeight(float height) {
  if (!NonNegative(height, "height")) return false;
  shape_ = GetCollisionShape();
  shape_.height = height;
  return true;
}

namespace {

// Ties a field name to the one shape type it belongs to and to the member of CollisionShape it
// writes. Sphere, capsule and cone radii share a single member, so the type check in SetShapeField
// is what keeps the names apart.
struct ShapeField {
  std::string_view name;
  CollisionShapeType kind;
  enum Kind : std::uint8_t { HalfExtent, Radius, Height, Axis } size;
};

constexpr ShapeField kShapeFields[] = {
    {"BoxHalfExtent", CST_BOX, ShapeField::HalfExtent},
    {"SphereRadius", CST_SPHERE, ShapeField::Radius},
    {"CapsuleAxis", CST_CAPSULE, ShapeField::Axis},
    {"CapsuleHeight", CST_CAPSULE, ShapeField::Height},
    {"CapsuleRadius", CST_CAPSULE, ShapeField::Radius},
    {"CylinderHalfExtent", CST_CYLINDER, ShapeField::HalfExtent},
    {"ConeRadius", CST_CONE, ShapeField::Radius},
    {"ConeHeight", CST_CONE, ShapeField::Height},
};

// Always returns false, so that a caller can log and refuse in one return statement.
bool RefuseField(std::string_view field, const std::string& why) {
  corelib::LogError("RigidBodyComponent: the shape field " + std::string(field) + " " + why);
  return false;
}

}  // namespace

// Sets one size by name. The name must be in kShapeFields and belong to the present shape:
// "ConeRadius" is refused on a capsule. Changes go into a copy that is stored only at the end, so
// a refusal leaves the body as it was.
bool RigidBodyComponent::SetShapeField(std::string_view field, const value::Value& value) {
  const ShapeField* found = nullptr;
  for (const ShapeField& f : kShapeFields)
    if (f.name == field) found = &f;
  if (!found) return RefuseField(field, "is not a field of any shape");
  if (found->kind != Shape) return RefuseField(field, "is not a field of the body's present shape");
  CollisionShape shape = GetCollisionShape();
  if (found->size == ShapeField::HalfExtent) {
    const maths::vector3* extent = value.as<maths::vector3>();
    if (!extent) return RefuseField(field, "takes a vector");
    if (!NonNegative(std::min({extent->x, extent->y, extent->z}), "half extent")) return false;
    shape.halfExtent = *extent;
  } else {
    const std::optional<double> number = value.asNumber();
    if (!number) return RefuseField(field, "takes a number");
    if (found->size == ShapeField::Axis) {
      // Compared as a double before the cast, so 2.5 is refused rather than cut down to 2.
      if (*number != 1 && *number != 2 && *number != 3) return RefuseField(field, "takes 1, 2 or 3");
      shape.axis = static_cast<int>(*number);
    } else {
      if (!NonNegative(static_cast<float>(*number), found->size == ShapeField::Radius ? "radius" : "height"))
        return false;
      (found->size == ShapeField::Radius ? shape.radius : shape.height) = static_cast<float>(*number);
    }
  }
  shape_ = shape;
  return true;
}

// Only leaves two requests, which the next SyncBody that finds the body simulating carries out and
// clears. It can therefore be called before the body has been built.
void RigidBodyComponent::CleanMotion() {
  BulletBody& bullet = MakeBullet();
  bullet.stopMotion = true;
  bullet.takePose = true;
}

// The state can exist without a btRigidBody, for instance after an early CleanMotion, which is why
// the readers below test both bullet_ and its body. The reference is valid until Leave.
BulletBody& RigidBodyComponent::MakeBullet() {
  if (!bullet_) bullet_ = std::make_unique<BulletBody>();
  return *bullet_;
}

// The simulated position wins over the node's once a body is built. It is in physics units, so the
// world is needed for the scale: 20 at scale 10 is reported as 2. Without a body or a world the
// node's position is used, and without a node the origin.
maths::vector3 RigidBodyComponent::GetWorldPosition() const {
  auto world = world_.lock();
  if (bullet_ && bullet_->body && world)
    return FromBullet(bullet_->body->getWorldTransform().getOrigin(), world->GetGlobalScale());
  const std::optional<NodePose> pose = NodePoseOf(*this);
  return pose ? pose->position : maths::vector3(0.0f);
}

maths::Quaternion RigidBodyComponent::GetWorldRotation() const {
  // Rotations do not depend on the scale, so unlike the position this needs no world.
  if (bullet_ && bullet_->body) return FromBullet(bullet_->body->getWorldTransform().getRotation());
  const std::optional<NodePose> pose = NodePoseOf(*this);
  return pose ? pose->rotation : maths::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

maths::vector3 RigidBodyComponent::GetLinearVelocity() const {
  auto world = world_.lock();
  if (!bullet_ || !bullet_->body || !world) return maths::vector3(0.0f);
  return FromBullet(bullet_->body->getLinearVelocity(), world->GetGlobalScale());
}

maths::vector3 RigidBodyComponent::GetAngularVelocity() const {
  if (!bullet_ || !bullet_->body) return maths::vector3(0.0f);
  return FromBullet(bullet_->body->getAngularVelocity());
}

void RigidBodyComponent::SetLinearVelocity(const maths::vector3& velocity) {
  auto world = world_.lock();
  if (!bullet_ || !bullet_->body || !world) {
    corelib::LogError("RigidBodyComponent: SetLinearVelocity before the body first simulated is ignored");
    return;
  }
  bullet_->body->setLinearVelocity(ToBullet(velocity, world->GetGlobalScale()));
  // Bullet does not wake a body because its velocity was set, so it is activated explicitly.
  bullet_->body->activate(true);
}

void RigidBodyComponent::OnAwake() {
  if (auto world = WorldOf(*this)) {
    world_ = world;
    world->Add(*this);
  }
}

void RigidBodyComponent::OnDestroy() {
  Leave();
}

// The world must drop the component while its Bullet objects still exist, so Remove comes before
// the reset of bullet_. A second call finds world_ empty and does nothing, which lets both
// OnDestroy and the destructor call it.
void RigidBodyComponent::Leave() {
  if (auto world = world_.lock()) world->Remove(*this);
  world_.reset();
  bullet_.reset();
}

// Joints.

JointComponent::JointComponent(ComponentType kind, const std::shared_ptr<Node>& host)
    : IComponent(kind, host) {}

JointComponent::~JointComponent() {
  Leave();
}

// The nearest body wins: first one on the joint's own node, then one on the closest ancestor. The
// search runs on each call, so it follows changes to the node tree.
std::shared_ptr<RigidBodyComponent> JointComponent::OwnBody() const {
  const Node* node = HostNode();
  if (!node) return nullptr;
  if (auto body = node->GetComponentAs<RigidBodyComponent>(CT_RIGID_BODY)) return body;
  for (NodePtr up = node->GetParent(); up; up = up->GetParent())
    if (auto body = up->GetComponentAs<RigidBodyComponent>(CT_RIGID_BODY)) return body;
  return nullptr;
}

bool JointComponent::ConnectBody(const std::shared_ptr<RigidBodyComponent>& body) {
  if (!body || body->isReleased()) {
    corelib::LogError("JointComponent: ConnectBody needs a rigid body");
    return false;
  }
  if (body == OwnBody()) {
    corelib::LogError("JointComponent: a joint cannot connect its own body");
    return false;
  }
  connected_ = body;
  // A joint has one target, either a body or a node. GetConnectedNode looks at connectedNode_
  // first, so an old node left here would hide the new body.
  connectedNode_.reset();
  anchor_ = maths::vector3(0.0f);
  SetEquilibriumPoint();
  return true;
}

bool JointComponent::Connect(const std::shared_ptr<Node>& other, const maths::vector3& anchor) {
  if (!other || other->isReleased()) return false;
  connected_.reset();
  connectedNode_ = other;
  anchor_ = anchor;
  SetEquilibriumPoint();
  return true;
}

std::shared_ptr<RigidBodyComponent> JointComponent::GetConnectedBody() const {
  if (auto body = connected_.lock()) return body->isReleased() ? nullptr : body;
  auto node = connectedNode_.lock();
  // The node is searched on every call, so a body added to it after Connect is still found.
  return node && !node->isReleased() ? node->GetComponentAs<RigidBodyComponent>(CT_RIGID_BODY) : nullptr;
}

std::shared_ptr<Node> JointComponent::GetConnectedNode() const {
  if (auto node = connectedNode_.lock()) return node;
  auto body = connected_.lock();
  return body ? body->GetHostNode() : nullptr;
}

void JointComponent::SetLinearLimit(const maths::vector3& low, const maths::vector3& high) {
  linearLow_ = low;
  linearHigh_ = high;
}

void JointComponent::SetAngularLimit(const maths::vector3& low, const maths::vector3& high) {
  angularLow_ = low;
  angularHigh_ = high;
}

// Records the other side's present pose as seen from the joint's own body, in engine units. With
// the own body at (1, 0, 0) turned 90 degrees about Y and the other at (1, 0, -2), the offset (0,
// 0, -2) turned back gives a rest of (2, 0, 0). If either side is missing, the former rest stays.
void JointComponent::SetEquilibriumPoint() {
  const std::shared_ptr<RigidBodyComponent> own = OwnBody();
  const std::optional<NodePose> a = own ? NodePoseOf(*own) : std::nullopt;
  const NodePtr other = GetConnectedNode();
  const TransformComponent* transform = other ? other->GetTransform() : nullptr;
  if (!a || !other) return;
  NodePose b;
  if (transform) b = {transform->GetWorldPosition(), transform->GetWorldRotation()};
  const maths::Quaternion inverse = glm::inverse(a->rotation);
  rest_ = JointRest{inverse * (b.position - a->position), glm::normalize(inverse * b.rotation)};
  if (bullet_) bullet_->stale = true;  // built again from the new rest
}

BulletJoint& JointComponent::MakeBullet() {
  if (!bullet_) bullet_ = std::make_unique<BulletJoint>();
  return *bullet_;
}

void JointComponent::OnAwake() {
  if (auto world = WorldOf(*this)) {
    world_ = world;
    world->Add(*this);
  }
}

void JointComponent::OnDestroy() {
  Leave();
}

// As with bodies, the world lets go before the constraint is freed, and a repeated call does
// nothing.
void JointComponent::Leave() {
  if (auto world = world_.lock()) world->Remove(*this);
  world_.reset();
  bullet_.reset();
}

SpringJointComponent::SpringJointComponent(const std::shared_ptr<Node>& host)
    : JointComponent(CT_SPRING_JOINT, host) {
  springs_.stiffLinear = maths::vector3(10.0f);
  springs_.dampingLinear = maths::vector3(0.5f);
}

// Replaces the linear and angular values together, so a caller changing one must pass the other's
// present value too. SetDamping works the same way.
void SpringJointComponent::SetStiffness(const maths::vector3& linear, const maths::vector3& angular) {
  springs_.stiffLinear = linear;
  springs_.stiffAngular = angular;
}

void SpringJointComponent::SetDamping(const maths::vector3& linear, const maths::vector3& angular) {
  springs_.dampingLinear = linear;
  springs_.dampingAngular = angular;
}

}  // namespace glimmora::tamrixcore
