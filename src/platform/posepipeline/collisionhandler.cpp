/*
 * Turns arm joints that have sunk into a body capsule into linear rows that push them back out to
 * its surface. The capsule's axis comes from the pose of each call, while its radius is fixed by
 * Initialize from the node's bind pose. The overload without a pose fetches the node's current one
 * and reuses the other overload, keeping just the matrix and vector.
 */
#include "platform/posepipeline/collisionhandler.h"

#include <algorithm>

#include "avatar/halvine3d/model/skeleton_node.h"

namespace glimmora::posepipeline {

void collisionhandler::Initialize(const std::shared_ptr<avatar::halvine3d::SkeletonNode>& node) {
  // The radius is reset and the node stored before the early return, so a node without a bind pose
  // gets the default radius and can still supply its current pose.
  radius_ = kDefaultRadius;
  node_ = node;
  if (!node || !node->Tpos[6] || !node->Tpos[9]) return;
  const float width = glm::length(*node->Tpos[6] - *node->Tpos[9]);
  if (width > 1e-6f) radius_ = width * 0.5f;
}

std::optional<CollisionTerms> collisionhandler::CaculatePD(const std::vector<maths::vector3>& pose) const {
  if (pose.size() < 14) return std::nullopt;
  const std::vector<int> bones = getCollisionBoneId();
  const maths::vector3 low = (pose[6] + pose[9]) * 0.5f;
  const maths::vector3 axis = pose[12] - low;
  const float axisLength2 = glm::dot(axis, axis);
  CollisionTerms terms;
  std::vector<std::pair<int, Eigen::Vector3d>> rows;  // (collision bone, direction) of the joints inside
  std::vector<double> targets;
  for (std::size_t k = 0; k < bones.size(); ++k) {
    const maths::vector3 p = pose[static_cast<std::size_t>(bones[k] - 1)];
    // Clamping keeps the nearest point between hips and neck, making the ends round. An axis of no
    // length falls back to the hip point instead of dividing by zero.
    const float t =
        axisLength2 > 1e-12f ? std::clamp(glm::dot(p - low, axis) / axisLength2, 0.0f, 1.0f) : 0.0f;
    const maths::vector3 nearest = low + axis * t;
    const maths::vector3 away = p - nearest;
    const float distance = glm::length(away);
    const maths::vector3 direction = distance > 1e-6f ? away / distance : maths::vector3(0, 0, 1);
    const float depth = std::max(0.0f, radius_ - distance);
    terms.depths.push_back(depth);
    terms.directions.push_back(direction);
    if (depth > 0) {
      rows.emplace_back(static_cast<int>(k), Eigen::Vector3d(direction.x, direction.y, direction.z));
      // With the nearest point (0, 1, 0), direction +x and radius 0.1, the target is 0.1: the row
      // asks for x = 0.1 and leaves y and z free.
      targets.push_back(glm::dot(direction, nearest) + radius_);
    }
  }
  if (rows.empty()) return terms;
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(rows.size()),
                                            static_cast<Eigen::Index>(3 * bones.size()));
  Eigen::VectorXd b(static_cast<Eigen::Index>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The column follows the bone's place in the list, not its joint number: joint 5 is at index 2
    // and fills columns 6 to 8.
    a.block<1, 3>(static_cast<Eigen::Index>(r), 3 * rows[r].first) = rows[r].second.transpose();
    b(static_cast<Eigen::Index>(r)) = targets[r];
  }
  terms.penetration = std::move(a);
  terms.target = std::move(b);
  return terms;
}

CollisionRows collisionhandler::CaculatePD() const {
  CollisionRows rows{Eigen::MatrixXd(0, static_cast<Eigen::Index>(3 * getCollisionBoneId().size())),
                     Eigen::VectorXd(0)};
  const std::shared_ptr<avatar::halvine3d::SkeletonNode> node = node_.lock();
  if (!node) return rows;
  const std::optional<CollisionTerms> terms = CaculatePD(node->GetCurrentPose());
  if (terms && terms->penetration && terms->target) {
    rows.matrix = *terms->penetration;
    rows.vector = *terms->target;
  }
  return rows;
}

}  // namespace glimmora::posepipeline
