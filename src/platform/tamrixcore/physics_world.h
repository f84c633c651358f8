#pragma once
// PhysicsWorld: the rigid-body simulation of one scene (Scene::GetPhysicWorld), on Bullet. It knows
// the rigid bodies and joints of the scene's nodes (they join it when they wake and leave it when
// they go) and takes each of them as it is at every step: a body simulates while its simulation is
// switched on and it is active on an active node, collides while its collision is switched on, and a
// joint acts while both its bodies simulate.
//
// A step (Update) first brings the simulation to the components (bodies built again where their
// shape, mass or kinds changed; kinematic bodies take their nodes' poses), then advances it by the
// frame time in fixed sub-steps, then moves the nodes of the dynamic bodies to their bodies' poses
// and gives every body the contacts of the step (GetCollisionInfo).
//
// Units: positions and sizes are in scene units; the simulation works in physics units, scene units
// times the global scale (SetGlobalScale, 1 by default). Gravity is in physics units per second
// squared ((0, -9.8, 0) by default). Angular limits are in degrees.
//
// The nodes of dynamic bodies: when such a body joins the simulation its node's transform stops
// inheriting (TransformComponent::SetInherit(false)); from then on every step sets that node's world
// pose (through its parent) to where the body is, also after the body stopped simulating, until the
// transform inherits again. Kinematic bodies follow their nodes, static ones (mass 0) stay where they
// joined.
//
// Soft bodies (soft_body_component.h) simulate in the same world, among the rigid bodies: they
// join it when they are built and leave it when they go. Gravity acts on both.
#include <cstdint>
#include <memory>
#include <vector>

#include "maths/maths.h"

namespace glimmora::tamrixcore {

class JointComponent;
class RigidBodyComponent;
class SoftBodyComponent;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One frame of `frameTime` seconds in sub-steps of `fixedStep` seconds, at most `maxSubSteps` of them;
  // time short of a whole sub-step is carried to the next frame (the node poses are interpolated
  // over it). Answers the sub-steps taken; 0, with a logged error, for a step that is not positive
  // or finite, a negative frame time or a negative sub-step count.
  int Update(double frameTime, int maxSubSteps, double fixedStep);
  // Brings the joints back within their linear limits without advancing time: kinematic bodies take
  // their nodes' poses, then up to `iterations` passes move the dynamic body of every joint whose
  // connected body lies more than `threshold` scene units outside the joint's linear limits back
  // onto them (velocities are kept), until no joint is that far out. Answers the passes that moved a
  // body; the moved bodies' nodes follow.
  int UpdateKinematics(double threshold, int iterations);

  void SetGravity(const maths::vector3& gravity);
  maths::vector3 GetGravity() const;
  // Scene units to physics units; refused (logged) when not positive.
  bool SetGlobalScale(double scale);
  double GetGlobalScale() const { return scale_; }

  // The sub-steps simulated since the world was made.
  std::uint64_t StepCount() const { return steps_; }
  // What the world was asked, for readers that check its owners: the frames stepped (Update calls
  // taken) and kinematic passes asked for since the world was made, and the arguments of the last.
  struct Step {
    double timespan = 0.0;
    int maxSubSteps = 0;
    double fixedStep = 0.0;
  };
  struct KinematicsStep {
    double threshold = 0.0;
    int iterations = 0;
  };
  std::uint64_t UpdateCount() const { return updates_; }
  std::uint64_t KinematicsCount() const { return kinematicsPasses_; }
  const Step& LastStep() const { return lastStep_; }
  const KinematicsStep& LastKinematics() const { return lastKinematics_; }
  // The bodies simulating now (built and in the simulation), for readers that check.
  int SimulatedBodyCount() const;
  // The soft bodies in the world, in the order they joined.
  const std::vector<SoftBodyComponent*>& SoftBodies() const { return softBodies_; }
  // The physics debug view: the outlines of the collision shapes of the bodies in the simulation
  // whose debug drawing is on (RigidBodyComponent::EnableDebug), at their poses of the last step, as
  // Bullet's debug drawer traces them, then the links of the soft bodies whose debug drawing is on:
  // line segments, each a pair of world points (scene units). A rigid body's shape is traced once
  // per build, in its own frame, and moved to the body's pose at every view. The first form fills
  // `lines` anew, keeping its storage.
  void DebugLines(std::vector<maths::vector3>& lines);
  std::vector<maths::vector3> DebugLines();

  // One touch of the last step that involves a shape collider: the two bodies' object ids
  // (RigidBodyComponent::GetObjectId) and the contact points on the first (world, scene units).
  struct CollisionRecord {
    int objAId = 0;
    int objBId = 0;
    std::vector<maths::vector3> collisionPointList;
  };
  const std::vector<CollisionRecord>& GetCollisionRecords() const { return records_; }

  // What the components call: a woken body or joint joins the world's list, a destroyed one leaves.
  void Add(RigidBodyComponent& body);
  void Remove(RigidBodyComponent& body);
  void Add(JointComponent& joint);
  void Remove(JointComponent& joint);
  void Add(SoftBodyComponent& body);
  void Remove(SoftBodyComponent& body);
  // Takes the constraints and soft-body anchors that hold the body out (they are built again at the
  // next step): before the body's simulation is built anew.
  void DropJointsOf(const RigidBodyComponent& body);

  // The simulation itself, for the component code of this library.
  struct Simulation;
  Simulation& simulation() { return *simulation_; }

 private:
  void SyncComponents();
  void WriteNodePoses();
  void GatherContacts();

  std::unique_ptr<Simulation> simulation_;
  std::vector<RigidBodyComponent*> bodies_;
  std::vector<JointComponent*> joints_;
  std::vector<SoftBodyComponent*> softBodies_;
  std::vector<CollisionRecord> records_;
  double scale_ = 1.0;
  std::uint64_t steps_ = 0;
  std::uint64_t updates_ = 0;
  std::uint64_t kinematicsPasses_ = 0;
  Step lastStep_;
  KinematicsStep lastKinematics_;
};

}  // namespace glimmora::tamrixcore
