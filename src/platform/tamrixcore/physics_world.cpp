/*
 * Runs a scene's physics on a Bullet world, on behalf of components that register themselves and
 * are held here as plain pointers, so each must be removed before it dies. Update brings the
 * component settings into Bullet, steps it, writes the resulting poses to the nodes and then
 * rebuilds the contact lists. UpdateKinematics does the same synchronisation but runs no step: it
 * shifts jointed bodies straight back inside their linear limits. Poses and points cross between
 * scene and physics units through the global scale, which both paths share.
 */
#include "platform/tamrixcore/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_bullet.h"
#include "platform/tamrixcore/transform_component.h"
#include "value/table.h"

namespace glimmora::tamrixcore {

namespace {

// Drops every entry equal to the item and keeps the order of the rest; an item that is not listed
// changes nothing.
template <class T>
void Erase(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Sets the node's world pose (through its parent) to a pose in physics units.
void MoveNode(const IComponent& component, const btTransform& pose, double scale) {
  Node* node = component.HostNode();
  TransformComponent* transform = node ? node->GetTransform() : nullptr;
  if (!transform) return;
  transform->SetWorldPosition(FromBullet(pose.getOrigin(), scale));
  transform->SetWorldRotation(FromBullet(pose.getRotation()));
}

// How far body B's pivot lies outside the joint's linear limits, in physics units, in the world.
btVector3 LimitError(btGeneric6DofSpring2Constraint& constraint) {
  const btTransform frameA = constraint.getRigidBodyA().getWorldTransform() * constraint.getFrameOffsetA();
  const btTransform frameB = constraint.getRigidBodyB().getWorldTransform() * constraint.getFrameOffsetB();
  // Body B's pivot as seen along the axes of A's frame, which is how the limits are given.
  const btVector3 offset = frameA.invXform(frameB.getOrigin());
  btVector3 low, high;
  constraint.getLinearLowerLimit(low);
  constraint.getLinearUpperLimit(high);
  btVector3 error(0, 0, 0);
  for (int axis = 0; axis < 3; ++axis) {
    if (low[axis] > high[axis]) continue;  // a free axis
    // Inside the limits the clamp returns the offset and the error is 0. With limits -1 and 1, an
    // offset of 3 gives 2 and one of -1.5 gives -0.5; an axis locked at 0 gives the whole offset.
    error[axis] = offset[axis] - std::clamp(offset[axis], low[axis], high[axis]);
  }
  // Turned into world axes so that the caller can subtract it from a world position.
  return frameA.getBasis() * error;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : simulation_(std::make_unique<Simulation>()) {
  SetGravity(maths::vector3(0.0f, -9.8f, 0.0f));
  // Nodes show where their bodies are now (moved on by the time carried over), not a step behind.
  simulation_->world.setLatencyMotionStateInterpolation(false);
}

// The components outlive the world when their scene goes first: they are taken out of the
// simulation here and find the world gone later.
PhysicsWorld::~PhysicsWorld() {
  // Constraints refer to their two rigid bodies, so the joints are dropped before the bodies
  // leave.
  btSoftRigidDynamicsWorld& world = simulation_->world;
  for (SoftBodyComponent* soft : softBodies_)
    if (BulletSoftBody* bullet = soft->Bullet(); bullet && bullet->inWorld) {
      world.removeSoftBody(bullet->body.get());
      bullet->inWorld = false;
    }
  for (JointComponent* joint : joints_)
    if (BulletJoint* bullet = joint->Bullet()) DropJoint(*bullet, world);
  for (RigidBodyComponent* body : bodies_)
    if (BulletBody* bullet = body->Bullet()) LeaveWorld(*bullet, world);
}

void PhysicsWorld::Add(RigidBodyComponent& body) {
  // Adding a body twice keeps one entry, so it is synchronised and reported once.
  if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::Remove(RigidBodyComponent& body) {
  // Must come first: a constraint left in the world would still point to the body that leaves.
  DropJointsOf(body);
  if (BulletBody* bullet = body.Bullet()) LeaveWorld(*bullet, simulation_->world);
  Erase(bodies_, &body);
}

void PhysicsWorld::Add(JointComponent& joint) {
  if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end()) joints_.push_back(&joint);
}

void PhysicsWorld::Remove(JointComponent& joint) {
  if (BulletJoint* bullet = joint.Bullet()) DropJoint(*bullet, simulation_->world);
  Erase(joints_, &joint);
}

void PhysicsWorld::Add(SoftBodyComponent& body) {
  if (std::find(softBodies_.begin(), softBodies_.end(), &body) == softBodies_.end())
    softBodies_.push_back(&body);
}

void PhysicsWorld::Remove(SoftBodyComponent& body) {
  Erase(softBodies_, &body);
}

// Only the built constraints go. The joint components stay registered, and SyncJoint builds them
// again once both bodies simulate.
void PhysicsWorld::DropJointsOf(const RigidBodyComponent& body) {
  const BulletBody* bullet = body.Bullet();
  const btRigidBody* rigid = bullet ? bullet->body.get() : nullptr;
  if (!rigid) return;
  for (SoftBodyComponent* soft : softBodies_) soft->LetGoOf(body);
  for (JointComponent* joint : joints_)
    if (BulletJoint* built = joint->Bullet(); built && (built->a == rigid || built->b == rigid))
      DropJoint(*built, simulation_->world);
}

void PhysicsWorld::SetGravity(const maths::vector3& gravity) {
  simulation_->world.setGravity(ToBullet(gravity));
  // Soft bodies read gravity from the world info, not from the world, so both must be set
  // together.
  simulation_->world.getWorldInfo().m_gravity = ToBullet(gravity);
}

maths::vector3 PhysicsWorld::GetGravity() const {
  return FromBullet(simulation_->world.getGravity());
}

bool PhysicsWorld::SetGlobalScale(double scale) {
  // Written as a negated comparison so that NaN is refused along with zero and negative scales.
  if (!(scale > 0.0) || !std::isfinite(scale)) {
    corelib::LogError("PhysicsWorld: a global scale of " + std::to_string(scale) + " is refused");
    return false;
  }
  // Constraints built at the old scale are replaced at the next synchronisation, when SyncJoint
  // compares the scales.
  scale_ = scale;
  return true;
}

int PhysicsWorld::SimulatedBodyCount() const {
  return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](const RigidBodyComponent* body) {
    return body->Bullet() && body->Bullet()->inWorld;
  }));
}

void PhysicsWorld::SyncComponents() {
  // Bodies come first because SyncJoint only connects bodies that are already in the world.
  for (RigidBodyComponent* body : bodies_) SyncBody(*body, *this);
  for (JointComponent* joint : joints_) SyncJoint(*joint, *this);
  for (SoftBodyComponent* soft : softBodies_) soft->Sync();
}

int PhysicsWorld::Update(double frameTime, int maxSubSteps, double fixedStep) {
  // A frame time of 0 and a limit of 0 sub-steps are both valid. Refused arguments leave the
  // counters, the nodes and the contacts as they were.
  if (!(fixedStep > 0.0) || !std::isfinite(fixedStep) || !(frameTime >= 0.0) || !std::isfinite(frameTime) ||
      maxSubSteps < 0) {
    corelib::LogError("PhysicsWorld:Update refuses the frame time " + std::to_string(frameTime) + ", " +
                      std::to_string(maxSubSteps) + " sub-steps of " + std::to_string(fixedStep) + " s");
    return 0;
  }
  ++updates_;
  lastStep_ = {frameTime, maxSubSteps, fixedStep};
  SyncComponents();
  const int due = simulation_->world.stepSimulation(static_cast<btScalar>(frameTime), maxSubSteps,
                                                    static_cast<btScalar>(fixedStep));
  // With a fixed step of 0.02 s, a frame of 0.11 s and no time carried over, 5 steps are due; a
  // limit of 3 runs 3, and 3 is the answer. A limit of 0 makes Bullet take the frame as one step
  // of variable length, so there is nothing to cap.
  const int steps = maxSubSteps > 0 ? std::min(due, maxSubSteps) : due;  // Bullet answers the steps due
  steps_ += static_cast<std::uint64_t>(steps);
  // The soft bodies' distance cells that have not been asked for long go; without cells there is
  // nothing to age (the cells count their age from one another), so the walk over the table is spared.
  if (btSparseSdf<3>& cells = simulation_->world.getWorldInfo().m_sparsesdf;
      !softBodies_.empty() && cells.ncells > 0)
    cells.GarbageCollect();
  WriteNodePoses();
  GatherContacts();
  return steps;
}

void PhysicsWorld::WriteNodePoses() {
  for (RigidBodyComponent* body : bodies_) {
    BulletBody* bullet = body->Bullet();
    // Kinematic and static bodies are left out, since a kinematic body takes its pose from its
    // node and writing it back would reverse that.
    if (!bullet || !bullet->body || !bullet->dynamic()) continue;
    const Node* node = body->HostNode();
    const TransformComponent* transform = node ? node->GetTransform() : nullptr;
    if (bullet->inWorld) {
      MoveNode(*body, bullet->motion.pose, scale_);
    } else if (transform && !transform->GetInherit()) {
      MoveNode(*body, bullet->body->getWorldTransform(), scale_);  // held where the body stopped
    }
    bullet->motion.moved = false;
  }
}

void PhysicsWorld::GatherContacts() {
  // The lists are emptied before the manifolds are read, because the loop below appends to them
  // pair by pair. Manifolds outlast a step, so an update that ran none still finds the standing
  // contacts.
  for (RigidBodyComponent* body : bodies_)
    if (!body->GetCollisionInfo().empty()) body->SetCollisionInfo({});
  records_.clear();
  btCollisionDispatcher& dispatcher = simulation_->dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    // Bullet keeps a manifold for pairs that are merely close, so an empty one is no contact.
    if (manifold->getNumContacts() == 0) continue;
    // The cast from a void pointer holds only while the user pointer was stored as a
    // RigidBodyComponent pointer; an object without one is skipped below.
    auto* first = static_cast<RigidBodyComponent*>(manifold->getBody0()->getUserPointer());
    auto* second = static_cast<RigidBodyComponent*>(manifold->getBody1()->getUserPointer());
    if (!first || !second) continue;
    // One table per body, as each body reports the points on its own surface.
    value::TablePtr onFirst = value::Table::Make(), onSecond = value::Table::Make();
    for (int c = 0; c < manifold->getNumContacts(); ++c) {
      const btManifoldPoint& point = manifold->getContactPoint(c);
      onFirst->push(value::Value(FromBullet(point.getPositionWorldOnA(), scale_)));
      onSecond->push(value::Value(FromBullet(point.getPositionWorldOnB(), scale_)));
    }
    auto contacts = [](RigidBodyComponent& body, RigidBodyComponent& other, value::TablePtr points) {
      // The list is copied, extended and set again because the component hands it out read-only. A
      // body in three manifolds ends with three entries.
      std::vector<std::shared_ptr<CollisionInfo>> list = body.GetCollisionInfo();
      list.push_back(std::make_shared<CollisionInfo>(
          std::static_pointer_cast<RigidBodyComponent>(other.shared_from_this()),
          value::Value(std::move(points))));
      body.SetCollisionInfo(std::move(list));
    };
    // One shape collider in the pair is enough for a record. Its ids follow the manifold's order,
    // and its points lie on the first body.
    if (first->GetComponentType() == CT_SHAPECOLLIDER || second->GetComponentType() == CT_SHAPECOLLIDER) {
      CollisionRecord record{first->GetObjectId(), second->GetObjectId(), {}};
      for (int c = 0; c < manifold->getNumContacts(); ++c)
        record.collisionPointList.push_back(
            FromBullet(manifold->getContactPoint(c).getPositionWorldOnA(), scale_));
      records_.push_back(std::move(record));
    }
    contacts(*first, *second, onFirst);
    contacts(*second, *first, onSecond);
  }
}

// Answers the number of passes that moved a body, so 0 means that no joint needed correcting or
// that no iterations were allowed. Even then the components are synchronised and kinematic bodies
// are placed.
int PhysicsWorld::UpdateKinematics(double threshold, int iterations) {
  if (!(threshold >= 0.0) || iterations < 0) {
    corelib::LogError("PhysicsWorld:UpdateKinematics refuses a threshold of " + std::to_string(threshold) +
                      " and " + std::to_string(iterations) + " iterations");
    return 0;
  }
  ++kinematicsPasses_;
  lastKinematics_ = {threshold, iterations};
  SyncComponents();
  for (RigidBodyComponent* body : bodies_)
    if (BulletBody* bullet = body->Bullet(); bullet && bullet->inWorld && bullet->body->isKinematicObject()) {
      // No step runs here to fetch the kinematic poses, so they are set directly; otherwise the
      // joints would be measured against old places.
      bullet->body->setWorldTransform(bullet->motion.pose);
      bullet->body->setInterpolationWorldTransform(bullet->motion.pose);
    }
  std::vector<RigidBodyComponent*> moved;
  int passes = 0;
  for (int pass = 0; pass < iterations; ++pass) {
    bool any = false;
    for (JointComponent* joint : joints_) {
      BulletJoint* built = joint->Bullet();
      // Only body B is ever shifted, so a joint whose B is static or kinematic cannot be
      // corrected.
      if (!built || !built->inWorld || built->b->isStaticOrKinematicObject()) continue;
      const btVector3 error = LimitError(*built->constraint);
      // The threshold is in scene units and the error in physics units: at a scale of 10, a
      // threshold of 0.01 allows 0.1.
      if (error.length() <= threshold * scale_) continue;
      btTransform pose = built->b->getWorldTransform();
      // Shifting without turning puts the pivot exactly on the nearest limit. Joints later in the
      // same pass already see the new place, while one handled earlier may be pulled out again,
      // hence the repeated passes.
      pose.setOrigin(pose.getOrigin() - error);
      built->b->setWorldTransform(pose);
      // The interpolation pose must follow, or the next update could show the body on its way from
      // the old place.
      built->b->setInterpolationWorldTransform(pose);
      // A body shifted several times is listed as often; the loop below then writes the same final
      // pose again.
      if (auto* body = static_cast<RigidBodyComponent*>(built->b->getUserPointer())) moved.push_back(body);
      any = true;
    }
    if (!any) break;
    ++passes;
  }
  for (RigidBodyComponent* body : moved)
    if (BulletBody* bullet = body->Bullet()) {
      // The stored pose is what WriteNodePoses and the debug lines read, so it has to match the
      // corrected body.
      bullet->motion.pose = bullet->body->getWorldTransform();
      MoveNode(*body, bullet->motion.pose, scale_);
    }
  return passes;
}

}  // namespace glimmora::tamrixcore
