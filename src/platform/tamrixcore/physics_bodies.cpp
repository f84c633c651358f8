// A rigid body's simulation: its Bullet shape and body built from the component's settings, and its
// place in the world (in it or not, colliding or not) kept as the component switches it.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_bullet.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {

namespace {

// Everything collides with everything; a body whose collision is off collides with nothing.
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;
// Round shapes (spheres, and capsules, cylinders and cones on their sides) roll to a stop on what
// holds them, instead of rolling on for ever.
constexpr btScalar kRollingFriction = 0.1f;

// Bullet's capsule height is the distance between the centres of the two caps, so the full length
// is height + 2 * radius: the default 1.0 and 0.5 give 2.0 before scaling. Axis 1 is X and 3 is Z;
// any other value stands the capsule along Y.
std::unique_ptr<btCollisionShape> MakeCapsule(const CollisionShape& shape, btScalar s) {
  switch (shape.axis) {
    case 1:
      return std::make_unique<btCapsuleShapeX>(shape.radius * s, shape.height * s);
    case 3:
      return std::make_unique<btCapsuleShapeZ>(shape.radius * s, shape.height * s);
    default:
      return std::make_unique<btCapsuleShape>(shape.radius * s, shape.height * s);
  }
}

// Builds the shape around its own origin, with every size multiplied by the world scale; MakeShape
// adds the offset. A type without a case here, or a mesh without usable positions, ends as the
// default box, 0.5 * scale to each side.
std::unique_ptr<btCollisionShape> MakeCentredShape(const CollisionShape& shape, double scale) {
  const auto s = static_cast<btScalar>(scale);
  switch (shape.type) {
    case CST_SPHERE:
      return std::make_unique<btSphereShape>(shape.radius * s);
    case CST_CAPSULE:
      return MakeCapsule(shape, s);
    case CST_CYLINDER:
      return std::make_unique<btCylinderShape>(ToBullet(shape.halfExtent, scale));
    case CST_CONE:
      return std::make_unique<btConeShape>(shape.radius * s, shape.height * s);
    case CST_MESH:
      if (const VertexStream::Attribute* positions =
              shape.vertices ? shape.vertices->Find(ATTRIBUTE_POSITION) : nullptr;
          positions && positions->components >= 3 && positions->vertexCount() > 0) {
        // The mesh becomes the convex hull of its vertices, so hollows are filled and the triangle
        // indices play no part.
        auto hull = std::make_unique<btConvexHullShape>();
        for (std::size_t v = 0; v < positions->vertexCount(); ++v) {
          const float* p = &positions->data[v * positions->components];
          // Passing false puts off the bounding box update, which would otherwise run for each
          // point; recalcLocalAabb then does it once and must follow the last addPoint.
          hull->addPoint(btVector3(p[0] * s, p[1] * s, p[2] * s), false);
        }
        hull->recalcLocalAabb();
        return hull;
      }
      break;
    default:
      break;
  }
  const CollisionShape box = shape.type == CST_BOX ? shape : DefaultCollisionShape(CST_BOX);
  return std::make_unique<btBoxShape>(ToBullet(box.halfExtent, scale));
}

// A shape off the node's origin is the one child of a compound, which owns it.
class OffsetShape : public btCompoundShape {
 public:
  OffsetShape(std::unique_ptr<btCollisionShape> child, const btVector3& offset) : child_(std::move(child)) {
    btTransform at = btTransform::getIdentity();
    at.setOrigin(offset);
    addChildShape(at, child_.get());
  }

 private:
  // btCompoundShape keeps only a raw pointer to its child, so this member keeps the child alive as
  // long as the compound.
  std::unique_ptr<btCollisionShape> child_;
};

std::unique_ptr<btCollisionShape> MakeShape(const CollisionShape& shape, double scale) {
  std::unique_ptr<btCollisionShape> centred = MakeCentredShape(shape, scale);
  if (shape.center == maths::vector3(0.0f)) return centred;
  return std::make_unique<OffsetShape>(std::move(centred), ToBullet(shape.center, scale));
}

// Collects the settings that SyncBody compares with the last build. A kinematic body counts as
// mass 0, so changing its Mass from 5 to 7 causes no rebuild. The vertex stream is compared by
// address: another stream rebuilds the body, new contents in the same stream do not.
BodyBuild BuildOf(const RigidBodyComponent& component, double scale) {
  const CollisionShape shape = component.GetCollisionShape();
  return {
      shape.type, shape.halfExtent,      shape.radius,         shape.height,
      shape.axis, shape.center,          shape.vertices.get(), component.IsKinematic ? 0.0 : component.Mass,
      scale,      component.IsKinematic, component.UseGravity};
}

// Replaces the shape and the btRigidBody, while the BulletBody around them stays. Joint
// constraints and the world refer to the old btRigidBody by pointer, so both must let go of it
// before it is destroyed. The new body starts without velocity and outside the world; SyncBody
// adds it through Join.
void Build(RigidBodyComponent& component, BulletBody& bullet, const BodyBuild& build, PhysicsWorld& world) {
  btDiscreteDynamicsWorld& bulletWorld = world.simulation().world;
  std::optional<btTransform> pose;
  if (bullet.body) {
    pose = bullet.body->getWorldTransform();
    world.DropJointsOf(component);
    LeaveWorld(bullet, bulletWorld);
  }
  bullet.shape = MakeShape(component.GetCollisionShape(), build.scale);
  bullet.outline.reset();
  const auto mass = static_cast<btScalar>(build.mass);
  btVector3 inertia(0, 0, 0);
  // Mass 0 means an immovable or kinematic body to Bullet, and its inertia must stay zero.
  if (mass > 0) bullet.shape->calculateLocalInertia(mass, inertia);
  bullet.body = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(mass, &bullet.motion, bullet.shape.get(), inertia));
  bullet.body->setUserPointer(&component);
  if (build.kinematic)
    bullet.body->setCollisionFlags(bullet.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  // The flag has to be set before the body joins, because addRigidBody gives the world's gravity
  // to a dynamic body that lacks it.
  if (!build.gravity) bullet.body->setFlags(bullet.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  bullet.body->setRollingFriction(kRollingFriction);
  bullet.body->setSpinningFriction(kRollingFriction);
  // Bodies never sleep: a joint to a moving kinematic body must always be able to pull.
  bullet.body->setActivationState(DISABLE_DEACTIVATION);
  if (pose && !bullet.takePose) {
    bullet.body->setWorldTransform(*pose);
    bullet.motion.pose = *pose;
  }
  bullet.built = build;
  bullet.takePose = bullet.takePose || !pose;
}

// The body's pose and, for a moved kinematic body, its target.
void TakeNodePose(RigidBodyComponent& component, BulletBody& bullet, double scale) {
  const std::optional<NodePose> pose = NodePoseOf(component);
  if (!pose) return;
  const btTransform transform = ToBullet(pose->position, pose->rotation, scale);
  bullet.motion.pose = transform;
  // A kinematic body already in the world gets only a new target in its motion state. Bullet reads
  // it during the step and derives a velocity from the distance moved, so the body pushes and
  // drags what it touches. Setting the transform directly would make it jump with no velocity,
  // which is wanted only on joining or after CleanMotion.
  if (bullet.body->isKinematicObject() && bullet.inWorld && !bullet.takePose) return;
  bullet.body->setWorldTransform(transform);
  // Bullet computes the pose it reports to the motion state from the interpolation transform, so
  // leaving the old one there would report a place near the former pose.
  bullet.body->setInterpolationWorldTransform(transform);
}

// Bullet takes the group and mask when a body is added, so a changed filter means removing and
// adding it again; an unchanged one returns early. Two bodies collide only if each one's group is
// in the other's mask: group 2 with mask 4 misses group 4 with mask 1, as 2 & 1 is 0. Mask 0
// therefore switches off all contacts while the body still moves.
void Join(BulletBody& bullet, const RigidBodyComponent& component, btDiscreteDynamicsWorld& world) {
  const bool colliding = component.IsCollisionEnabled();
  const int group = component.CollisionGroup.value_or(btBroadphaseProxy::DefaultFilter);
  const int mask = colliding ? component.CollisionMask.value_or(kAllGroups) : 0;
  if (bullet.inWorld && bullet.colliding == colliding && bullet.group == group && bullet.mask == mask) return;
  if (bullet.inWorld) world.removeRigidBody(bullet.body.get());
  world.addRigidBody(bullet.body.get(), group, mask);
  bullet.inWorld = true;
  bullet.colliding = colliding;
  bullet.group = group;
  bullet.mask = mask;
}

}  // namespace

void LeaveWorld(BulletBody& body, btDiscreteDynamicsWorld& world) {
  if (!body.inWorld) return;
  world.removeRigidBody(body.body.get());
  body.inWorld = false;
}

bool SyncBody(RigidBodyComponent& component, PhysicsWorld& world) {
  btDiscreteDynamicsWorld& bulletWorld = world.simulation().world;
  BulletBody& bullet = component.MakeBullet();
  // A shape collider of the mesh form is a soft body's source shape, not a body of its own.
  const bool sourceShape =
      component.GetComponentType() == CT_SHAPECOLLIDER && component.GetCollisionShape().type == CST_MESH;
  const bool simulates = component.IsSimulationEnabled() && component.isActiveHierarchy() && !sourceShape;
  if (!simulates) {
    // The built body is kept, so switching simulation back on with the same settings needs no
    // rebuild.
    LeaveWorld(bullet, bulletWorld);
    return false;
  }
  const BodyBuild build = BuildOf(component, world.GetGlobalScale());
  if (!bullet.built || *bullet.built != build) Build(component, bullet, build, world);
  // Must be read after Build and before Join. A rebuilt body has just left the world, so it counts
  // as joining and takes the node's pose like a new one.
  const bool joining = !bullet.inWorld;
  if (joining) bullet.takePose = true;
  if (bullet.takePose || bullet.body->isKinematicObject())
    TakeNodePose(component, bullet, world.GetGlobalScale());
  bullet.takePose = false;
  if (bullet.stopMotion) {
    bullet.body->setLinearVelocity(btVector3(0, 0, 0));
    bullet.body->setAngularVelocity(btVector3(0, 0, 0));
    bullet.body->clearForces();
    bullet.stopMotion = false;
  }
  Join(bullet, component, bulletWorld);
  // Runs only on the step in which a dynamic body enters the world, so later steps do not touch
  // the transform's inherit setting.
  if (joining && bullet.dynamic())
    if (TransformComponent* transform = component.HostNode() ? component.HostNode()->GetTransform() : nullptr)
      transform->SetInherit(false);
  return true;
}

}  // namespace glimmora::tamrixcore
