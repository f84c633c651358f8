#pragma once
// InverseKinematicsComponent: constrained inverse kinematics over transforms of any nodes.
//
// An IK joint is made for a transform and found by that transform's static id. SetParent links a
// joint below another; BuildKinematics takes the links and the joints' current local rotations as the
// rest pose (constraints and limits are measured from it). SetTarget binds a joint to a transform whose
// world position it chases at every solve. UpdateKinematics runs at most `maxstep` iterations until
// every targeted joint lies within `threshold` of its target, and answers whether it got there.
//
// The links are assumed to follow the node tree: a joint's IK parent is one of its node ancestors.
//
// Two solvers:
//   SolverJacobian  damped least squares over the three rotation angles (ax, ay, az) of every joint,
//                   whose local rotation is rest · Rx(ax) · Ry(ay) · Rz(az), each angle clamped to
//                   the joint's Constraint.LowerLimit .. UpperLimit, in radians.
//   SolverFabrik    forward and backward reaching over the chains of the link tree (a chain ends at a
//                   branching joint, which holds still as the base of the chains above it); the
//                   joints are then turned onto the reached positions, root first, and each turn is
//                   held to the joint's constraint:
//                     IKCST_ANGLE  the swing of the joint's Axis at most `Swing`, the twist about it at
//                                  most `Twist`;
//                     IKCST_HINGE  a rotation about Axis alone, its angle within Range (from, to);
//                     IKCST_POLYG  the swung Axis inside the spherical polygon of ControlPoints (unit
//                                  directions in the joint's rest frame, in order round the Axis), the
//                                  twist at most `Twist`.
//                   Swing, Twist and Range are in degrees.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

class TransformComponent;

struct KinematicsJointConstraint {
  enum Kind : int { IKCST_NONE = 0, IKCST_ANGLE, IKCST_HINGE, IKCST_POLYG };
  Kind Type = IKCST_NONE;
  maths::vector3 LowerLimit{-3.14159265f};  // radians, Jacobian
  maths::vector3 UpperLimit{3.14159265f};
  maths::vector3 Axis{1.0f, 0.0f, 0.0f};
  double Swing = 180.0;  // degrees
  double Twist = 180.0;
  maths::vector2 Range{-180.0f, 180.0f};
  std::vector<maths::vector3> ControlPoints;
};

struct KinematicsJoint {
  std::weak_ptr<TransformComponent> transform;
  std::string parent;  // the static id of the IK parent, "" for none
  std::weak_ptr<TransformComponent> target;
  KinematicsJointConstraint Constraint;
  maths::Quaternion rest{1.0f, 0.0f, 0.0f, 0.0f};  // the local rotation at BuildKinematics
  maths::vector3 angles{0.0f};                     // the Jacobian angles over `rest`
  bool restTaken = false;
};

class InverseKinematicsComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  enum Solver : int { SolverJacobian = 0, SolverFabrik = 1 };
  explicit InverseKinematicsComponent(const std::shared_ptr<Node>& host);

  int SolverType = SolverJacobian;

  // The joint of that transform (the one already made for it, if any); null for no transform.
  KinematicsJoint* CreateJoint(const std::shared_ptr<TransformComponent>& transform);
  // The joint made for the transform with that static id, or null.
  KinematicsJoint* GetJoint(const std::string& id);
  // Sets the constraint kind of a joint (its values stay as they are); false for an unknown id.
  bool SetConstraintType(const std::string& id, KinematicsJointConstraint::Kind kind);
  // The joint `id` goes below the joint of `parent` (made when missing); false for an unknown id.
  bool SetParent(const std::string& id, const std::shared_ptr<TransformComponent>& parent);
  bool SetTarget(const std::string& id, const std::shared_ptr<TransformComponent>& target);
  // The chains from the links; their number. Takes the rest pose.
  int BuildKinematics();
  bool UpdateKinematics(double threshold, int maxstep);

  // The joints made so far.
  std::size_t JointCount() const { return joints_.size(); }
  // The arguments of the last UpdateKinematics, for readers that check its callers.
  struct Step {
    double threshold = 0.0;
    int maxstep = 0;
  };
  const std::optional<Step>& LastStep() const { return lastStep_; }
  // The chains as lists of static ids, base first.
  const std::vector<std::vector<std::string>>& Chains() const { return chains_; }
  // The largest distance of a targeted joint from its target (0 without targets).
  double LargestError();

 private:
  // One damped-least-squares step; true, without a step, when every target is within `threshold`.
  bool JacobianStep(double threshold);
  void FabrikStep();
  void ApplyAngles(KinematicsJoint& joint);

  std::map<std::string, KinematicsJoint> joints_;
  std::vector<std::string> order_;         // joints, parents before children
  std::vector<KinematicsJoint*> ordered_;  // the same joints
  std::vector<int> orderedParent_;         // the position of each one's IK parent in ordered_, or -1
  std::vector<std::vector<std::string>> chains_;
  bool built_ = false;
  std::optional<Step> lastStep_;
};

// The rotation `delta` (relative to a rest frame) held to the FABRIK constraint.
maths::Quaternion ConstrainRotation(const KinematicsJointConstraint& constraint,
                                    const maths::Quaternion& delta);

}  // namespace glimmora::tamrixcore
