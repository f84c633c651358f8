/*
 * Bends two-bone chains of a skeleton so that their ends reach for world positions. Joints come
 * first, since effectors, links, the root and targets are refused for undeclared names;
 * BuildKinematics then turns the links into chains, and UpdateKinematics solves those whose
 * effector has a target. A change of links, effectors or root takes effect only at the next
 * BuildKinematics, while limits and targets are read at each update.
 */
#include "platform/tamrixcore/kinematics_component.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

void Error(const std::string& text) {
  corelib::LogError("KinematicsComponent: " + text);
}

float AngleBetween(const maths::vector3& a, const maths::vector3& b) {
  // Rounding can carry the dot product of two unit vectors just past 1, where acos yields NaN;
  // hence the clamp.
  return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

// A unit axis at right angles to both, or to the first when they are parallel.
maths::vector3 Normal(const maths::vector3& a, const maths::vector3& b) {
  maths::vector3 axis = glm::cross(a, b);
  if (glm::length(axis) > 1e-6f) return glm::normalize(axis);
  // Crossing with z fails only when the first vector itself lies along z; y serves then.
  axis = glm::cross(a, maths::vector3(0, 0, 1));
  if (glm::length(axis) < 1e-6f) axis = glm::cross(a, maths::vector3(0, 1, 0));
  return glm::normalize(axis);
}

// The shortest rotation that turns unit vector u onto unit vector v.
maths::Quaternion Between(const maths::vector3& u, const maths::vector3& v) {
  const float d = glm::dot(u, v);
  // For opposite vectors both 1 + d and the cross product shrink to zero, leaving nothing to
  // normalise, so a half turn about some perpendicular is used; Normal(u, u) takes its parallel
  // branch to find one.
  if (d < -0.99999f) return glm::angleAxis(glm::pi<float>(), Normal(u, u));
  const maths::vector3 axis = glm::cross(u, v);
  // This is the half-angle quaternion before scaling: at 90 degrees d is 0, and (1, unit axis)
  // normalises to 0.707 for both parts.
  return glm::normalize(maths::Quaternion(1.0f + d, axis.x, axis.y, axis.z));
}

}  // namespace

const value::NativeTypeRecord& KinematicsComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("KinematicsComponent", &IComponent::Type(), ComponentFactory(CT_KINEMATICS));
  return *record;
}

bool KinematicsComponent::CreateJoint(const std::string& name, double rotlimlow, double rotlimup) {
  NodePtr host = GetHostNode();
  auto skeleton = host ? host->GetComponentAs<SkeletonComponent>(CT_SKELETON) : nullptr;
  if (name.empty() || !skeleton || !skeleton->GetJoint(name)) {
    Error("no joint '" + name + "' in the skeleton");
    return false;
  }
  // Limits given the wrong way round are sorted, (90, 10) becoming 10 to 90, because the clamp in
  // Solve needs low <= up. Declaring a joint again replaces its limits.
  joints_[name] = {std::min(rotlimlow, rotlimup), std::max(rotlimlow, rotlimup)};
  return true;
}

bool KinematicsComponent::CreateEffector(const std::string& name) {
  if (!joints_.count(name)) return false;
  if (std::find(effectors_.begin(), effectors_.end(), name) == effectors_.end()) effectors_.push_back(name);
  return true;
}

bool KinematicsComponent::SetRootJoint(const std::string& name) {
  if (!joints_.count(name)) return false;
  root_ = name;
  return true;
}

bool KinematicsComponent::LinkJoints(const std::string& parent, const std::string& child) {
  if (!joints_.count(parent) || !joints_.count(child) || parent == child) return false;
  // A child has one parent, so linking it again replaces the earlier link.
  parentOf_[child] = parent;
  return true;
}

bool KinematicsComponent::SetTarget(const std::string& name, const maths::vector3& target) {
  if (!joints_.count(name)) return false;
  targets_[name] = target;
  return true;
}

int KinematicsComponent::BuildKinematics() {
  chains_.clear();
  for (const std::string& effector : effectors_) {
    auto middle = parentOf_.find(effector);
    auto root = middle == parentOf_.end() ? parentOf_.end() : parentOf_.find(middle->second);
    // With links hip-knee and knee-foot, effector foot gives the chain hip, knee, foot. When no
    // root was set, any grandparent will do.
    if (root == parentOf_.end() || (!root_.empty() && root->second != root_)) {
      Error("the effector '" + effector + "' has no chain of two links up to the root");
      continue;
    }
    chains_.push_back({root->second, middle->second, effector});
  }
  return static_cast<int>(chains_.size());
}

bool KinematicsComponent::UpdateKinematics() {
  if (chains_.empty()) return false;
  for (const Chain& chain : chains_)
    if (auto t = targets_.find(chain.effector); t != targets_.end()) Solve(chain, t->second);
  return true;
}

void KinematicsComponent::Solve(const Chain& chain, const maths::vector3& target) {
  NodePtr host = GetHostNode();
  auto skeleton = host ? host->GetComponentAs<SkeletonComponent>(CT_SKELETON) : nullptr;
  if (!skeleton) return;
  auto transformOf = [&](const std::string& name) {
    NodePtr joint = skeleton->GetJoint(name);
    return joint ? joint->GetComponentAs<TransformComponent>(CT_TRANSFORM) : nullptr;
  };
  auto root = transformOf(chain.root), middle = transformOf(chain.middle), end = transformOf(chain.effector);
  if (!root || !middle || !end) return;
  const maths::vector3 a = root->GetWorldPosition(), b = middle->GetWorldPosition(),
                       c = end->GetWorldPosition();
  const float lab = glm::length(b - a), lcb = glm::length(c - b);
  if (lab < 1e-6f || lcb < 1e-6f) return;
  // Kept just short of full stretch, so a target out of reach leaves the chain almost straight and
  // the triangle below still exists.
  const float lat = std::clamp(glm::length(target - a), 1e-4f, (lab + lcb) * 0.9999f);
  // The bend at the middle joint, kept within its limits (degrees of bend away from straight).
  const JointLimits& limits = joints_[chain.middle];
  // Law of cosines: bones of 1 and 1 with the target 1 away give an inner angle of 60 degrees, a
  // bend of 120.
  float bend = glm::pi<float>() -
               std::acos(std::clamp((lab * lab + lcb * lcb - lat * lat) / (2 * lab * lcb), -1.0f, 1.0f));
  bend = std::clamp(bend, glm::radians(static_cast<float>(limits.low)),
                    glm::radians(static_cast<float>(limits.up)));
  const float wantedB = glm::pi<float>() - bend;
  // The limits may have changed the bend, so the root-to-effector distance is worked out anew: a
  // bend cut from 120 to 90 gives 1.414 for unit bones, and 45 degrees at the root.
  const float reach = std::sqrt(std::max(0.0f, lab * lab + lcb * lcb - 2 * lab * lcb * std::cos(wantedB)));
  const float wantedA = std::acos(
      std::clamp((lab * lab + reach * reach - lcb * lcb) / (2 * lab * std::max(reach, 1e-6f)), -1.0f, 1.0f));

  const maths::vector3 axis = Normal(c - a, b - a);
  // About this axis a positive angle opens the triangle at the root as well as at the middle
  // joint, so wanted minus present is the turn for both.
  const maths::Quaternion r0 = glm::angleAxis(wantedA - AngleBetween(c - a, b - a), axis);
  const maths::Quaternion r1 = glm::angleAxis(wantedB - AngleBetween(a - b, c - b), axis);
  const maths::Quaternion rootWorld = root->GetWorldRotation(), middleWorld = middle->GetWorldRotation();
  root->SetWorldRotation(r0 * rootWorld);
  // The middle joint's world rotation was read before the root turned, so r0 has to be included
  // here.
  middle->SetWorldRotation(r1 * r0 * middleWorld);
  // Then the whole chain turned from where the effector lies now towards the target.
  const maths::vector3 now = end->GetWorldPosition() - a, wanted = target - a;
  if (glm::length(now) > 1e-6f && glm::length(wanted) > 1e-6f)
    root->SetWorldRotation(Between(glm::normalize(now), glm::normalize(wanted)) * root->GetWorldRotation());
}

}  // namespace glimmora::tamrixcore
