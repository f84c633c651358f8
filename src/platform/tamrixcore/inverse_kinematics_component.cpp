/*
 * Solves inverse kinematics over joints keyed by the static id of their transform. BuildKinematics
 * turns the parent links into an ordered joint list and a set of chains, and UpdateKinematics
 * repeats solver steps until the targeted joints are within the threshold or the steps run out.
 * The Jacobian solver adjusts three angles per joint relative to its rest rotation; the other
 * solver moves points along each chain and turns the joints after them. Adding or linking joints
 * clears built_, which makes the next update rebuild before it solves.
 */
#include "platform/tamrixcore/inverse_kinematics_component.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <Eigen/Dense>
#include <glm/gtc/constants.hpp>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

// Squared and added to the diagonal in JacobianStep: a larger value gives steadier but slower
// steps.
constexpr double kDamping = 0.05;
// About 20 degrees.
constexpr double kLargestTurn = 0.35;  // radians
const maths::vector3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

float Radians(double degrees) {
  return static_cast<float>(degrees * glm::pi<double>() / 180.0);
}

// A unit vector perpendicular to a non-zero a. The cross product with kZ vanishes when a lies
// along kZ, and then kY cannot be parallel to it too.
maths::vector3 AnyNormal(const maths::vector3& a) {
  maths::vector3 n = glm::cross(a, kZ);
  if (glm::length(n) < 1e-6f) n = glm::cross(a, kY);
  return glm::normalize(n);
}

// The shortest rotation turning unit u onto unit v.
maths::Quaternion Between(const maths::vector3& u, const maths::vector3& v) {
  const float d = glm::dot(u, v);
  // For opposite vectors both 1 + d and the cross product vanish and nothing is left to normalise;
  // a half turn about any perpendicular axis does the job.
  if (d < -0.99999f) return glm::angleAxis(glm::pi<float>(), AnyNormal(u));
  const maths::vector3 axis = glm::cross(u, v);
  // The parts 1 + cos and sin * axis are proportional to the cosine and sine of the half angle, so
  // no trigonometry is needed. At 90 degrees this is (1, axis), normalised to 0.707 each, which is
  // a half angle of 45.
  return glm::normalize(maths::Quaternion(1.0f + d, axis.x, axis.y, axis.z));
}

// Brings an angle into -pi to pi by whole turns: 270 degrees becomes -90. The caller passes at
// most two pi either way, so one turn is enough.
float WrapAngle(float a) {
  const float pi = glm::pi<float>();
  while (a > pi) a -= 2 * pi;
  while (a < -pi) a += 2 * pi;
  return a;
}

struct SwingTwist {
  maths::Quaternion swing, twist;
  float twistAngle;  // signed, about the axis
};

// delta = swing · twist, twist about the unit axis a.
SwingTwist Decompose(const maths::Quaternion& delta, const maths::vector3& a) {
  const maths::vector3 v(delta.x, delta.y, delta.z);
  // Keeping w and only the part of the vector along the axis leaves the twist.
  const maths::vector3 p = glm::dot(v, a) * a;
  maths::Quaternion twist(delta.w, p.x, p.y, p.z);
  // A half turn about an axis perpendicular to a has neither part; the twist is then the identity
  // and the swing holds the whole rotation.
  if (glm::length(twist) < 1e-9f) twist = maths::Quaternion(1, 0, 0, 0);
  twist = glm::normalize(twist);
  // q and -q are the same rotation and give doubled angles a full circle apart, which the wrapping
  // makes equal.
  const float angle =
      WrapAngle(2.0f * std::atan2(glm::dot(maths::vector3(twist.x, twist.y, twist.z), a), twist.w));
  return {glm::normalize(delta * glm::conjugate(twist)), twist, angle};
}

maths::Quaternion ClampedTwist(const maths::vector3& a, float angle, float low, float high) {
  // std::clamp requires low <= high, so a symmetric limit must not be negative.
  return glm::angleAxis(std::clamp(angle, low, high), a);
}

maths::Quaternion ClampedSwing(const maths::Quaternion& swing, float limit) {
  // The absolute value measures the shorter way round, 0 to pi, and the clamp keeps a w rounded
  // above 1 out of acos.
  const float angle = 2.0f * std::acos(std::clamp(std::abs(swing.w), 0.0f, 1.0f));
  if (angle <= limit) return swing;
  maths::vector3 axis(swing.x, swing.y, swing.z);
  if (glm::length(axis) < 1e-9f) return swing;
  // With a negative w the shorter rotation runs about the opposite axis.
  axis = glm::normalize(axis) * (swing.w < 0 ? -1.0f : 1.0f);
  return glm::angleAxis(limit, axis);
}

// The direction on or inside the spherical polygon nearest to d (the polygon convex, in order).
maths::vector3 IntoPolygon(const std::vector<maths::vector3>& polygon, const maths::vector3& axis,
                           const maths::vector3& d) {
  const size_t n = polygon.size();
  // Corners may run in either direction; the sign of the first edge against the axis makes the
  // inside test the same for both. The polygon must have its corners already, as the caller's
  // check for three ensures.
  const float orientation = glm::dot(glm::cross(polygon[0], polygon[1]), axis) < 0 ? -1.0f : 1.0f;
  bool inside = true;
  // A direction is inside when it is on the inner side of each plane through the centre and two
  // neighbouring corners. For corners on x, y and z the first edge's normal is z, so it asks for
  // d.z >= 0.
  for (size_t i = 0; i < n && inside; ++i)
    inside = orientation * glm::dot(glm::cross(polygon[i], polygon[(i + 1) % n]), d) >= 0.0f;
  if (inside) return d;
  maths::vector3 best = polygon[0];
  for (size_t i = 0; i < n; ++i) {
    const maths::vector3& u = polygon[i];
    const maths::vector3& w = polygon[(i + 1) % n];
    // Between unit vectors a larger dot product means a smaller angle, so `best` is the nearest
    // candidate so far.
    for (const maths::vector3& corner : {u, w})
      if (glm::dot(corner, d) > glm::dot(best, d)) best = corner;
    maths::vector3 normal = glm::cross(u, w);
    if (glm::length(normal) < 1e-6f) continue;
    normal = glm::normalize(normal);
    // Removing the part along the normal and normalising gives the nearest point of the edge's
    // whole great circle; `between` then accepts it only on the arc from u to w.
    const maths::vector3 off = d - glm::dot(d, normal) * normal;
    // When d is along the normal, all points of the circle are equally near and the corners
    // already serve.
    if (glm::length(off) < 1e-6f) continue;
    const maths::vector3 q = glm::normalize(off);
    const bool between =
        glm::dot(glm::cross(u, q), normal) >= 0.0f && glm::dot(glm::cross(q, w), normal) >= 0.0f;
    if (between && glm::dot(q, d) > glm::dot(best, d)) best = q;
  }
  return best;
}

}  // namespace

maths::Quaternion ConstrainRotation(const KinematicsJointConstraint& constraint,
                                    const maths::Quaternion& delta) {
  // An axis of no length cannot be normalised, so such a constraint leaves the rotation free.
  if (constraint.Type == KinematicsJointConstraint::IKCST_NONE || glm::length(constraint.Axis) < 1e-6f)
    return delta;
  const maths::vector3 a = glm::normalize(constraint.Axis);
  const SwingTwist parts = Decompose(delta, a);
  const float twistLimit = Radians(constraint.Twist);
  switch (constraint.Type) {
    case KinematicsJointConstraint::IKCST_ANGLE:
      // The product must keep the order of Decompose, swing on the left, or the clamped parts
      // would not recombine into the same rotation.
      return ClampedSwing(parts.swing, Radians(constraint.Swing)) *
             ClampedTwist(a, parts.twistAngle, -twistLimit, twistLimit);
    case KinematicsJointConstraint::IKCST_HINGE: {
      // The range may be given in either order. The swing is dropped, so a hinge turns about its
      // axis alone.
      const float low = Radians(std::min(constraint.Range.x, constraint.Range.y));
      const float high = Radians(std::max(constraint.Range.x, constraint.Range.y));
      return ClampedTwist(a, parts.twistAngle, low, high);
    }
    case KinematicsJointConstraint::IKCST_POLYG: {
      maths::Quaternion swing = parts.swing;
      std::vector<maths::vector3> polygon;
      for (const maths::vector3& p : constraint.ControlPoints)
        if (glm::length(p) > 1e-6f) polygon.push_back(glm::normalize(p));
      // Fewer than three usable points enclose no area; the swing then stays free and only the
      // twist is limited.
      if (polygon.size() >= 3) {
        // Where the swing points the axis. The direction is moved into the polygon and made a
        // swing again by the shortest rotation, which adds no twist.
        const maths::vector3 d = swing * a;
        swing = Between(a, IntoPolygon(polygon, a, d));
      }
      return swing * ClampedTwist(a, parts.twistAngle, -twistLimit, twistLimit);
    }
    default:
      return delta;
  }
}

const value::NativeTypeRecord& InverseKinematicsComponent::Type() {
  static const value::NativeTypePtr record = MakeEngineType("InverseKinematicsComponent", &IComponent::Type(),
                                                            ComponentFactory(CT_INVERSE_KINEMATICS));
  return *record;
}

InverseKinematicsComponent::InverseKinematicsComponent(const std::shared_ptr<Node>& host)
    : IComponent(CT_INVERSE_KINEMATICS, host) {}

KinematicsJoint* InverseKinematicsComponent::CreateJoint(
    const std::shared_ptr<TransformComponent>& transform) {
  if (!transform) {
    corelib::LogError("InverseKinematicsComponent: a joint needs a transform");
    return nullptr;
  }
  // A second call for the same transform returns the existing joint with its constraint and target
  // untouched.
  auto [it, made] = joints_.try_emplace(transform->GetStaticID());
  if (made) {
    it->second.transform = transform;
    // ordered_ and chains_ were made from the old set of joints, so they have to be rebuilt.
    built_ = false;
  }
  return &it->second;
}

KinematicsJoint* InverseKinematicsComponent::GetJoint(const std::string& id) {
  const auto it = joints_.find(id);
  return it == joints_.end() ? nullptr : &it->second;
}

bool InverseKinematicsComponent::SetConstraintType(const std::string& id,
                                                   KinematicsJointConstraint::Kind kind) {
  // Constraints are read at each step, so changing one needs no rebuild.
  KinematicsJoint* joint = GetJoint(id);
  if (joint) joint->Constraint.Type = kind;
  return joint != nullptr;
}

bool InverseKinematicsComponent::SetParent(const std::string& id,
                                           const std::shared_ptr<TransformComponent>& parent) {
  KinematicsJoint* joint = GetJoint(id);
  if (!joint || !parent || parent->GetStaticID() == id) {
    corelib::LogError("InverseKinematicsComponent: no joint '" + id + "' to link");
    return false;
  }
  // Gives the parent a joint if it has none, so the link always names an existing entry.
  CreateJoint(parent);
  joints_[id].parent = parent->GetStaticID();
  built_ = false;
  return true;
}

bool InverseKinematicsComponent::SetTarget(const std::string& id,
                                           const std::shared_ptr<TransformComponent>& target) {
  KinematicsJoint* joint = GetJoint(id);
  if (!joint || !target) {
    corelib::LogError("InverseKinematicsComponent: no joint '" + id + "' to target");
    return false;
  }
  joint->target = target;
  return true;
}

// Returns the number of chains. Each joint has one parent, so the walk from the roots meets a
// joint once at most; joints linked in a ring have no root and stay out of the order.
int InverseKinematicsComponent::BuildKinematics() {
  std::map<std::string, std::vector<std::string>> children;
  std::vector<std::string> roots;
  for (auto& [id, joint] : joints_) {
    // The rest rotation is taken once: by a later rebuild the solver may have turned the joint,
    // and the angles would then be counted from the wrong pose.
    if (!joint.restTaken)
      if (auto transform = joint.transform.lock()) {
        joint.rest = transform->GetLocalRotation();
        joint.restTaken = true;
      }
    if (joint.parent.empty() || !joints_.count(joint.parent))
      roots.push_back(id);
    else
      children[joint.parent].push_back(id);
  }
  order_.clear();
  chains_.clear();
  // A chain runs from a root or fork to the next fork or leaf. With a-b-c and c parting into d and
  // e, the order is a, b, c, d, e and the chains are a-b-c, c-d and c-e. The reference into
  // `children` held by the loop survives the insertions made by children[at] because std::map does
  // not move its entries.
  std::function<void(const std::string&)> walk = [&](const std::string& base) {
    order_.push_back(base);
    for (const std::string& first : children[base]) {
      std::vector<std::string> chain{base};
      std::string at = first;
      while (true) {
        chain.push_back(at);
        const auto& next = children[at];
        if (next.size() != 1) break;
        order_.push_back(at);
        at = next.front();
      }
      chains_.push_back(chain);
      walk(at);
    }
  };
  for (const std::string& root : roots) walk(root);
  std::map<std::string, int> indexOf;
  ordered_.clear();
  orderedParent_.clear();
  for (const std::string& id : order_) {
    indexOf[id] = static_cast<int>(ordered_.size());
    ordered_.push_back(&joints_[id]);
  }
  // Parent links become indices into ordered_, -1 for a root; a parent comes before its children
  // there.
  for (KinematicsJoint* joint : ordered_) {
    const auto parent = indexOf.find(joint->parent);
    orderedParent_.push_back(parent == indexOf.end() ? -1 : parent->second);
  }
  built_ = true;
  return static_cast<int>(chains_.size());
}

// Joints whose transform or target is gone do not count, and without any targets the error is 0.
double InverseKinematicsComponent::LargestError() {
  double largest = 0.0;
  for (auto& [id, joint] : joints_) {
    auto transform = joint.transform.lock();
    auto target = joint.target.lock();
    if (transform && target)
      largest = std::max(largest, static_cast<double>(glm::distance(transform->GetWorldPosition(),
                                                                    target->GetWorldPosition())));
  }
  return largest;
}

bool InverseKinematicsComponent::UpdateKinematics(double threshold, int maxstep) {
  lastStep_ = Step{threshold, maxstep};
  if (!built_) BuildKinematics();
  for (int step = 0; step < maxstep; ++step) {
    if (SolverType == SolverFabrik) {
      if (LargestError() <= threshold) return true;
      FabrikStep();
    } else if (JacobianStep(threshold)) {
      return true;
    }
  }
  // The last step moved joints after its own measurement, so the error is measured again. With
  // maxstep 0 this only reports the present state.
  return LargestError() <= threshold;
}

void InverseKinematicsComponent::ApplyAngles(KinematicsJoint& joint) {
  // The angles are applied about x, then the turned y, then the turned z. The axes in JacobianStep
  // must follow the same order.
  if (auto transform = joint.transform.lock())
    transform->SetLocalRotation(joint.rest * glm::angleAxis(joint.angles.x, kX) *
                                glm::angleAxis(joint.angles.y, kY) * glm::angleAxis(joint.angles.z, kZ));
}

// One damped least-squares step: each joint adds three columns and each effector three rows, so 2
// effectors and 5 joints give a 6 by 15 matrix. True means that the pose was within the threshold
// already and nothing moved.
bool InverseKinematicsComponent::JacobianStep(double threshold) {
  // The joints in link order with their transforms; the effectors are those with a target.
  const size_t n = ordered_.size();
  std::vector<std::shared_ptr<TransformComponent>> transforms(n);
  std::vector<maths::vector3> origins(n);
  std::vector<int> effectorOf(n, -1);
  std::vector<maths::vector3> goals;
  std::vector<size_t> effectors;
  for (size_t j = 0; j < n; ++j) {
    transforms[j] = ordered_[j]->transform.lock();
    if (!transforms[j]) continue;
    origins[j] = transforms[j]->GetWorldPosition();
    if (auto target = ordered_[j]->target.lock()) {
      effectorOf[j] = static_cast<int>(effectors.size());
      effectors.push_back(j);
      goals.push_back(target->GetWorldPosition());
    }
  }
  double largest = 0.0;
  for (size_t e = 0; e < effectors.size(); ++e)
    largest = std::max(largest, static_cast<double>(glm::distance(origins[effectors[e]], goals[e])));
  if (largest <= threshold) return true;
  const Eigen::Index rows = 3 * static_cast<Eigen::Index>(effectors.size());
  const Eigen::Index cols = 3 * static_cast<Eigen::Index>(n);
  Eigen::MatrixXd J = Eigen::MatrixXd::Zero(rows, cols);
  Eigen::VectorXd error(rows);
  for (size_t e = 0; e < effectors.size(); ++e) {
    const maths::vector3 d = goals[e] - origins[effectors[e]];
    error.segment<3>(3 * static_cast<Eigen::Index>(e)) << d.x, d.y, d.z;
  }
  // Each joint's rotation axes in the world.
  std::vector<std::array<maths::vector3, 3>> axes(n);
  for (size_t j = 0; j < n; ++j) {
    if (!transforms[j]) continue;
    const KinematicsJoint& joint = *ordered_[j];
    // The world rotation is the parent's times the local one, so undoing the local one leaves the
    // parent's.
    const maths::Quaternion parentWorld =
        transforms[j]->GetWorldRotation() * glm::conjugate(transforms[j]->GetLocalRotation());
    const maths::Quaternion rx = glm::angleAxis(joint.angles.x, kX);
    const maths::Quaternion ry = glm::angleAxis(joint.angles.y, kY);
    const maths::Quaternion frame = parentWorld * joint.rest;
    axes[j] = {frame * kX, frame * rx * kY, frame * rx * ry * kZ};
  }
  // An effector moves with the rotations of its IK ancestors.
  for (size_t e = 0; e < effectors.size(); ++e) {
    const auto row = 3 * static_cast<Eigen::Index>(e);
    const maths::vector3 at = origins[effectors[e]];
    size_t guard = 0;
    // Starts at the parent because turning a joint does not move its own origin. The guard ends
    // the walk after n joints at most.
    for (int j = orderedParent_[effectors[e]]; j >= 0 && guard++ < n;
         j = orderedParent_[static_cast<size_t>(j)]) {
      const auto u = static_cast<size_t>(j);
      if (!transforms[u]) continue;
      for (int k = 0; k < 3; ++k) {
        // The velocity of the effector per radian about this axis. For axis z and an effector 2
        // along x it is (0, 2, 0).
        const maths::vector3 column = glm::cross(axes[u][static_cast<size_t>(k)], at - origins[u]);
        J.block<3, 1>(row, 3 * static_cast<Eigen::Index>(j) + k) << column.x, column.y, column.z;
      }
    }
  }
  // The damping, 0.0025 on the diagonal, keeps the matrix solvable where J loses rank, as with a
  // fully stretched chain.
  const Eigen::MatrixXd damped =
      J * J.transpose() + kDamping * kDamping * Eigen::MatrixXd::Identity(rows, rows);
  Eigen::VectorXd change = J.transpose() * damped.ldlt().solve(error);
  // Linearised steps far from the current pose overshoot (a straight chain folds back): turn no
  // angle by more than kLargestTurn per iteration.
  const double turn = change.cwiseAbs().maxCoeff();
  // The whole vector is scaled, which keeps its direction: a largest turn of 0.7 halves all the
  // angles.
  if (turn > kLargestTurn) change *= kLargestTurn / turn;
  for (size_t j = 0; j < n; ++j) {
    if (!transforms[j]) continue;
    KinematicsJoint& joint = *ordered_[j];
    for (int k = 0; k < 3; ++k) {
      const float turned = joint.angles[k] + static_cast<float>(change[3 * static_cast<Eigen::Index>(j) + k]);
      // This solver holds each angle to its own limits and does not consult the constraint's type.
      // Each lower limit must not exceed the upper one.
      joint.angles[k] = std::clamp(turned, joint.Constraint.LowerLimit[k], joint.Constraint.UpperLimit[k]);
    }
    ApplyAngles(joint);
  }
  return false;
}

// One pass over the chains in walk order. A chain moves only if all its transforms are alive and
// its last joint has a target.
void InverseKinematicsComponent::FabrikStep() {
  for (const auto& chain : chains_) {
    std::vector<std::shared_ptr<TransformComponent>> transforms;
    for (const std::string& id : chain) transforms.push_back(joints_[id].transform.lock());
    if (std::find(transforms.begin(), transforms.end(), nullptr) != transforms.end()) continue;
    auto target = joints_[chain.back()].target.lock();
    if (!target) continue;
    const size_t n = chain.size();
    std::vector<maths::vector3> p(n);
    // A chain holds at least its base and one joint, so n - 1 is at least 1. The lengths come from
    // the current pose and are what both passes preserve.
    std::vector<float> length(n - 1);
    for (size_t i = 0; i < n; ++i) p[i] = transforms[i]->GetWorldPosition();
    for (size_t i = 0; i + 1 < n; ++i) length[i] = glm::distance(p[i], p[i + 1]);
    const maths::vector3 base = p[0];
    const maths::vector3 goal = target->GetWorldPosition();
    // Forward: from the goal down to the base; backward: from the base up again.
    p[n - 1] = goal;
    // The test before the decrement lets an unsigned index count down to 0: for three joints i is
    // 1, then 0.
    for (size_t i = n - 1; i-- > 0;) {
      // Two points in the same place give no direction; the zero vector is used instead of
      // normalising, which would yield NaN.
      const maths::vector3 towards = p[i] - p[i + 1];
      p[i] =
          p[i + 1] + (glm::length(towards) > 1e-9f ? glm::normalize(towards) : maths::vector3(0)) * length[i];
    }
    // The pass from the goal has pulled the base away, so it is put back before the second pass.
    p[0] = base;
    for (size_t i = 0; i + 1 < n; ++i) {
      const maths::vector3 towards = p[i + 1] - p[i];
      p[i + 1] =
          p[i] + (glm::length(towards) > 1e-9f ? glm::normalize(towards) : maths::vector3(0)) * length[i];
    }
    // Turn the joints onto the reached positions, root first, each held to its constraint.
    for (size_t i = 0; i + 1 < n; ++i) {
      // Positions are read afresh for each joint, since turning the earlier ones has moved those
      // that follow.
      const maths::vector3 origin = transforms[i]->GetWorldPosition();
      const maths::vector3 now = transforms[i + 1]->GetWorldPosition() - origin;
      const maths::vector3 wanted = p[i + 1] - origin;
      if (glm::length(now) < 1e-9f || glm::length(wanted) < 1e-9f) continue;
      const maths::Quaternion world = transforms[i]->GetWorldRotation();
      const maths::Quaternion parentWorld = world * glm::conjugate(transforms[i]->GetLocalRotation());
      const maths::Quaternion turned = Between(glm::normalize(now), glm::normalize(wanted)) * world;
      KinematicsJoint& joint = joints_[chain[i]];
      // Solves turned = parentWorld * rest * delta for delta, the turn away from rest that
      // ConstrainRotation limits. Multiplying by rest again below gives the local rotation.
      const maths::Quaternion delta = glm::conjugate(joint.rest) * glm::conjugate(parentWorld) * turned;
      transforms[i]->SetLocalRotation(
          glm::normalize(joint.rest * ConstrainRotation(joint.Constraint, delta)));
    }
  }
}

}  // namespace glimmora::tamrixcore
