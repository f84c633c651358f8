#pragma once
// collisionhandler: the retargeting's collision terms of the avatar test entries
// ("avatar.retarget.collisionhandler"). It keeps the arms' outer joints (the collision bones: elbows
// and hands, joints 2, 3, 5 and 6) out of the body, a capsule from the middle of the hips (joints 7
// and 10) to the neck (joint 13) whose radius is half the fitting node's bind hip width (pose bones 7
// and 10; kDefaultRadius without a bind pose).
//
// CaculatePD(pose), the pose 14 joints in metres (y up), answers up to four terms: the depth by which
// each collision bone lies inside the body (0 outside), the direction out of the body at it (from the
// capsule's axis through the joint; +z for a joint on the axis), and, when a collision bone lies inside,
// the penetration matrix A and vector b of the retargeting's collision rows: one row per joint inside,
// n . y_k = n . c + r (n the direction out, c the nearest point of the axis, r the radius, y_k the
// joint's three columns among the collision bones' stacked coordinates): the joint moved onto the
// capsule's surface. Without a joint inside, the third and fourth terms are absent.
//
// CaculatePD() without a pose reads the current pose of the node it was initialised with
// (SkeletonNode::GetCurrentPose) and answers the two collision terms alone: the penetration matrix and
// vector, without rows when no collision bone lies inside (or there is no node any more).
#include <memory>
#include <optional>
#include <vector>

#include <Eigen/Core>

#include "avatar/halvine3d/halvine3d_fwd.h"
#include "maths/maths.h"

namespace glimmora::posepipeline {

struct CollisionRows {
  Eigen::MatrixXd matrix;
  Eigen::VectorXd vector;
};

struct CollisionTerms {
  std::vector<double> depths;
  std::vector<maths::vector3> directions;
  std::optional<Eigen::MatrixXd> penetration;
  std::optional<Eigen::VectorXd> target;
};

class collisionhandler {
 public:
  static constexpr float kDefaultRadius = 0.1f;

  void Initialize(const std::shared_ptr<avatar::halvine3d::SkeletonNode>& node);
  // The collision bones, joints counted from 1.
  std::vector<int> getCollisionBoneId() const { return {2, 3, 5, 6}; }
  // Nothing for a pose of fewer than 14 joints.
  std::optional<CollisionTerms> CaculatePD(const std::vector<maths::vector3>& pose) const;
  CollisionRows CaculatePD() const;

  float Radius() const { return radius_; }

 private:
  float radius_ = kDefaultRadius;
  std::weak_ptr<avatar::halvine3d::SkeletonNode> node_;
};

}  // namespace glimmora::posepipeline
