/*
 * Finds joint positions that keep the source pose's shape while bones take the lengths of a model
 * or of a given list. The setters store joints, weights and poses; SetupBoneData and
 * CaculateWeightFromLink then derive bone targets and link weights from the poses, so they belong
 * after SetupInitPose and after the pairs and links are set. Minimize adds all terms into one
 * linear system and solves it. Joints are numbered from 1 throughout, while the pose lists start
 * at 0.
 */
#include "platform/optimization/laplacian_retarget.h"

#include <algorithm>

#include <Eigen/Cholesky>

namespace glimmora::optimization {
namespace {

// Lengths at or below this count as zero, which avoids dividing by them.
constexpr double kShortest = 1e-6;

// Adds w |sum_k coefficient_k x_joint_k - target|^2 for one coordinate axis to the normal equations
// (joints from 1; unknown 3 (joint - 1) + axis).
void AddRow(Eigen::MatrixXd& normal, Eigen::VectorXd& rhs, const std::vector<std::pair<int, double>>& terms,
            int axis, double target, double weight) {
  // For terms (j, 1) and (i, -1), weight w and target t, this adds w to both diagonal entries, -w
  // to the two crossing ones, and w t and -w t to the right side. Joint 2 on axis 1 is unknown 3 *
  // 1 + 1 = 4.
  for (const auto& [ji, ci] : terms) {
    const Eigen::Index i = 3 * (ji - 1) + axis;
    rhs(i) += weight * ci * target;
    for (const auto& [jk, ck] : terms) normal(i, 3 * (jk - 1) + axis) += weight * ci * ck;
  }
}

}  // namespace

void LaplacianRetarget::SetupCeres(int joints) {
  joints_ = std::max(joints, 0);
}

void LaplacianRetarget::SetupStaticAnchor(std::vector<int> joints, double weight) {
  anchors_ = std::move(joints);
  anchorWeight_ = weight;
}

void LaplacianRetarget::SetBonePair(std::vector<std::pair<int, int>> pairs, double weight) {
  pairs_ = std::move(pairs);
  pairWeight_ = weight;
}

void LaplacianRetarget::SetBoneLink(std::vector<BoneLink> links, double weight) {
  linkWeight_ = weight;
  // Setting the same links again keeps the distance history. For different links it must go, since
  // stored distances are found by their position in the link list.
  if (links == links_) return;
  links_ = std::move(links);
  linkData_.clear();
  linkWeights_.clear();
}

void LaplacianRetarget::SetupFrameLinkData(int frames) {
  // At least one frame is kept, so the mean in CaculateWeightFromLink always has something to
  // divide by.
  frames_ = static_cast<std::size_t>(std::max(frames, 1));
  while (linkData_.size() > frames_) linkData_.pop_front();
}

void LaplacianRetarget::SetupCollisionBone(std::vector<int> joints, double weight) {
  collisionBones_ = std::move(joints);
  collisionWeight_ = weight;
}

bool LaplacianRetarget::SetupCollision(Eigen::MatrixXd a, Eigen::VectorXd b) {
  // The matrix has three columns per collision bone, in the order of that list, so the bones must
  // be set first. A mismatch is refused and the earlier constraint stays.
  if (a.cols() != static_cast<Eigen::Index>(3 * collisionBones_.size()) || a.rows() != b.size()) return false;
  collisionA_ = std::move(a);
  collisionB_ = std::move(b);
  return true;
}

void LaplacianRetarget::SetupInitPose(Pose3 source, Pose3 model) {
  source_ = std::move(source);
  model_ = std::move(model);
}

void LaplacianRetarget::CaculateWeightFromLink() {
  if (source_.size() < static_cast<std::size_t>(joints_)) return;
  std::vector<std::vector<double>> distances;
  for (const BoneLink& link : links_) {
    std::vector<double>& row = distances.emplace_back();
    // A joint out of range still gets an entry, 0, so that positions match the linked list.
    for (int l : link.linked)
      row.push_back(Valid(link.joint) && Valid(l) ? (source_[link.joint - 1] - source_[l - 1]).norm() : 0.0);
  }
  linkData_.push_back(std::move(distances));
  while (linkData_.size() > frames_) linkData_.pop_front();

  linkWeights_.assign(links_.size(), {});
  for (std::size_t k = 0; k < links_.size(); ++k) {
    std::vector<double>& weights = linkWeights_[k];
    double sum = 0;
    for (std::size_t l = 0; l < links_[k].linked.size(); ++l) {
      double mean = 0;
      for (const auto& frame : linkData_) mean += frame[k][l];
      mean /= static_cast<double>(linkData_.size());
      // Nearer joints weigh more. Mean distances 1 and 3 give 1 and 1/3, which the division by
      // their sum turns into 0.75 and 0.25.
      weights.push_back(1.0 / std::max(mean, kShortest));
      sum += weights.back();
    }
    for (double& w : weights) w /= sum;
  }
}

void LaplacianRetarget::SetupBoneData() {
  SetupBoneData({});
}

void LaplacianRetarget::SetupBoneData(const std::vector<double>& lengths) {
  // One entry per pair, skipped pairs included, because Minimize indexes them by pair.
  boneTargets_.assign(pairs_.size(), Eigen::Vector3d::Zero());
  if (source_.size() < static_cast<std::size_t>(joints_) || model_.size() < static_cast<std::size_t>(joints_))
    return;
  for (std::size_t p = 0; p < pairs_.size(); ++p) {
    const auto [i, j] = pairs_[p];
    if (!Valid(i) || !Valid(j)) continue;
    const Eigen::Vector3d modelBone = model_[j - 1] - model_[i - 1];
    const Eigen::Vector3d sourceBone = source_[j - 1] - source_[i - 1];
    // Direction comes from the source, length from the list or else the model: a source bone (0,
    // 2, 0) with length 3 gives (0, 3, 0).
    const double length = p < lengths.size() ? lengths[p] : modelBone.norm();
    // A source bone without length has no direction, so the model's is used; if that has none
    // either, its tiny vector is the target.
    if (sourceBone.norm() > kShortest)
      boneTargets_[p] = length * sourceBone.normalized();
    else
      boneTargets_[p] = modelBone.norm() > kShortest ? length * modelBone.normalized() : modelBone;
  }
}

// Every term is a weighted square of a linear expression, so the minimum is found by one linear
// solve, with no iteration or starting guess.
Pose3 LaplacianRetarget::Minimize() {
  // Taken out before any return, so a collision constraint serves one call only and must be set
  // again for the next.
  Eigen::MatrixXd collisionA = std::move(collisionA_);
  Eigen::VectorXd collisionB = std::move(collisionB_);
  collisionA_.resize(0, 0);
  collisionB_.resize(0);
  if (joints_ == 0 || source_.size() < static_cast<std::size_t>(joints_)) return source_;

  const Eigen::Index unknowns = 3 * joints_;
  Eigen::MatrixXd normal = Eigen::MatrixXd::Zero(unknowns, unknowns);
  Eigen::VectorXd rhs = Eigen::VectorXd::Zero(unknowns);
  std::vector<std::pair<int, double>> terms;
  // Ties each joint weakly or strongly, by kAnchorRegularisation, to its source position, so that
  // a joint no other term mentions still has an equation.
  for (int joint = 1; joint <= joints_; ++joint)
    for (int axis = 0; axis < 3; ++axis)
      AddRow(normal, rhs, {{joint, 1.0}}, axis, source_[joint - 1][axis], kAnchorRegularisation);
  for (int a : anchors_) {
    if (!Valid(a)) continue;
    for (int axis = 0; axis < 3; ++axis)
      AddRow(normal, rhs, {{a, 1.0}}, axis, source_[a - 1][axis], anchorWeight_);
  }
  // Skipped while the number of targets differs from the number of pairs, as when pairs were set
  // but SetupBoneData has not run.
  if (boneTargets_.size() == pairs_.size()) {
    for (std::size_t p = 0; p < pairs_.size(); ++p) {
      const auto [i, j] = pairs_[p];
      if (!Valid(i) || !Valid(j) || i == j) continue;
      for (int axis = 0; axis < 3; ++axis)
        AddRow(normal, rhs, {{j, 1.0}, {i, -1.0}}, axis, boneTargets_[p][axis], pairWeight_);
    }
  }
  // New links clear the weights, so this term stays out until CaculateWeightFromLink has run.
  if (linkWeights_.size() == links_.size()) {
    for (std::size_t k = 0; k < links_.size(); ++k) {
      const BoneLink& link = links_[k];
      if (!Valid(link.joint)) continue;
      terms.assign(1, {link.joint, 1.0});
      bool valid = true;
      for (std::size_t l = 0; l < link.linked.size(); ++l) {
        // One bad joint drops the whole link, since the remaining weights would no longer sum to
        // 1. The check also comes before source_ is indexed below.
        valid = valid && Valid(link.linked[l]) && link.linked[l] != link.joint;
        terms.emplace_back(link.linked[l], -linkWeights_[k][l]);
      }
      if (!valid) continue;
      for (int axis = 0; axis < 3; ++axis) {
        // The target is the joint's offset from the weighted mean of its linked joints in the
        // source. With the joint at 2, linked joints at 0 and 4 and weights 0.75 and 0.25, it is 2
        // - 1 = 1. As the weights sum to 1, moving the whole pose leaves this term unchanged.
        double target = 0;
        for (const auto& [joint, c] : terms) target += c * source_[joint - 1][axis];
        AddRow(normal, rhs, terms, axis, target, linkWeight_);
      }
    }
  }
  if (collisionA.size() > 0) {
    // Columns of A to unknowns: bone c's coordinate axis is column 3 c + axis.
    Eigen::MatrixXd spread = Eigen::MatrixXd::Zero(collisionA.rows(), unknowns);
    // Columns are added, not assigned, so a joint listed twice gets the sum of both.
    for (std::size_t c = 0; c < collisionBones_.size(); ++c) {
      const int joint = collisionBones_[c];
      if (!Valid(joint)) continue;
      for (int axis = 0; axis < 3; ++axis)
        spread.col(3 * (joint - 1) + axis) += collisionA.col(static_cast<Eigen::Index>(3 * c + axis));
    }
    // Adds the weighted square of A x - b, which draws A x towards b from either side.
    normal += collisionWeight_ * spread.transpose() * spread;
    rhs += collisionWeight_ * spread.transpose() * collisionB;
  }

  const Eigen::LDLT<Eigen::MatrixXd> solver(normal);
  const Eigen::VectorXd x = solver.solve(rhs);
  // A failed or non-finite solve returns the source pose unchanged.
  if (solver.info() != Eigen::Success || !x.allFinite()) return source_;
  Pose3 out(static_cast<std::size_t>(joints_));
  for (int joint = 0; joint < joints_; ++joint) out[joint] = x.segment<3>(3 * joint);
  return out;
}

}  // namespace glimmora::optimization
