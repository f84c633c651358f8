#pragma once
// LaplacianRetarget: a body pose of the estimator (the source) moved onto a model's proportions by one
// linear least-squares solve over the joints' positions (metres; joints counted from 1).
//
// Set up once: the problem's size (SetupCeres, the joint count), the static anchors, the bone pairs,
// the bone links, the link-data window and the collision bones, each with its weight. Each frame:
// the collision terms when there are any (SetupCollision), the source and the model's current pose
// (SetupInitPose), the link weights (CaculateWeightFromLink), the bone data (SetupBoneData), then
// Minimize. With x the answer, s the source and m the model's pose, Minimize minimises
//   anchors    wa |x_a - s_a|^2                              for each anchor joint a;
//   bone pairs wb |(x_j - x_i) - L_ij d_ij|^2                for each pair (i, j): L_ij = |m_j - m_i| the
//                                                            model's bone length, d_ij the unit
//                                                            direction of s_j - s_i (of m_j - m_i when
//                                                            the source bone has no length);
//   links      wl |(x_k - sum_l c_kl x_l) - (s_k - sum_l c_kl s_l)|^2   for each link joint k: the
//                                                            Laplacian coordinate of k over its linked
//                                                            joints l keeps the source's shape;
//   collision  wc |A y - b|^2                                y the collision bones' coordinates stacked
//                                                            (x, y, z of each, in the order given);
//   and 1e-9 |x - s|^2 so that joints no term reaches stay where the source has them.
// The link weights c_kl are 1 / (the mean distance |s_k - s_l| over the last `frames` frames of link
// data, at least 1e-6), normalised to sum 1 over k's links; setting the links again keeps the link
// data when they are the same links (only their weight changes), so a problem set up anew every frame
// still weighs over its window. SetupBoneData(lengths) takes the model's bone lengths as given (one
// per pair, in pair order) instead of measuring them on the model's pose. The collision terms hold for one
// Minimize. A source whose bones already have the model's lengths is answered unchanged. The answer has one
// row per joint; a source shorter than the problem answers the source (nothing to solve).
#include <deque>
#include <utility>
#include <vector>

#include <Eigen/Core>

namespace glimmora::optimization {

using Pose3 = std::vector<Eigen::Vector3d>;

struct BoneLink {
  int joint = 0;
  std::vector<int> linked;
  friend bool operator==(const BoneLink&, const BoneLink&) = default;
};

class LaplacianRetarget {
 public:
  static constexpr double kAnchorRegularisation = 1e-9;

  void SetupCeres(int joints);
  void SetupStaticAnchor(std::vector<int> joints, double weight);
  void SetBonePair(std::vector<std::pair<int, int>> pairs, double weight);
  void SetBoneLink(std::vector<BoneLink> links, double weight);
  void SetupFrameLinkData(int frames);
  void SetupCollisionBone(std::vector<int> joints, double weight);
  // A: rows x (3 x the collision bones), b: rows; other shapes are refused (false).
  bool SetupCollision(Eigen::MatrixXd a, Eigen::VectorXd b);
  void SetupInitPose(Pose3 source, Pose3 model);
  void CaculateWeightFromLink();
  void SetupBoneData();
  // A pair without a given length (the list is short) takes the model's.
  void SetupBoneData(const std::vector<double>& lengths);
  Pose3 Minimize();

  int Joints() const { return joints_; }
  const std::vector<std::vector<double>>& LinkWeights() const { return linkWeights_; }
  const std::vector<int>& CollisionBones() const { return collisionBones_; }

 private:
  bool Valid(int joint) const { return joint >= 1 && joint <= joints_; }

  int joints_ = 0;
  std::vector<int> anchors_;
  double anchorWeight_ = 0;
  std::vector<std::pair<int, int>> pairs_;
  double pairWeight_ = 0;
  std::vector<BoneLink> links_;
  double linkWeight_ = 0;
  std::size_t frames_ = 1;
  std::vector<int> collisionBones_;
  double collisionWeight_ = 0;
  Eigen::MatrixXd collisionA_;
  Eigen::VectorXd collisionB_;

  Pose3 source_, model_;
  std::deque<std::vector<std::vector<double>>> linkData_;  // per frame, per link, the distances
  std::vector<std::vector<double>> linkWeights_;           // per link, per linked joint
  std::vector<Eigen::Vector3d> boneTargets_;               // per pair: L_ij d_ij
};

}  // namespace glimmora::optimization
