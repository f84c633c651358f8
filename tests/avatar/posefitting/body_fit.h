#pragma once
// A 23-joint body seen by a pinhole camera, and the fit of its 69 rotation-vector parameters to image
// points: the image term SignedSqrt(Robustifer(σ, CameraVeiwProj(ToPoseList(TransFormMat(r, offsets)))
// − target)), and optionally a mixture prior MixGauss over a second leaf of the same parameters,
// solved together with dogleg. The reference projection below uses Eigen's angle-axis rotations only.
#include <Eigen/Geometry>
#include <cmath>
#include <memory>
#include <vector>

#include "avatar/posefitting/cameraviewproj.h"
#include "avatar/posefitting/dogleg.h"
#include "avatar/posefitting/mixgauss.h"
#include "avatar/posefitting/node_residual.h"
#include "avatar/posefitting/robustifier.h"
#include "avatar/posefitting/signedsqrt.h"
#include "avatar/posefitting/substract.h"
#include "avatar/posefitting/toposelist.h"
#include "avatar/posefitting/transformmat.h"

namespace glimmora::avatar::posefitting::body {

inline constexpr int kJoints = 23;
inline constexpr double kFocal = 500.0, kCx = 320.0, kCy = 240.0;
inline constexpr double kSigma = 200.0;  // pixels: the robust bend barely touches residuals of a few tens

// Pelvis; hips and spine; knees and spine; ankles and chest; feet, neck and collars; head and
// shoulders; elbows; wrists; the top of the head. Joint 1 stands 4 m before the camera.
inline const std::vector<int> kParents = {0,  1,  1,  1,  2,  3,  4,  5,  6,  7,  8, 9,
                                          10, 10, 10, 13, 14, 15, 17, 18, 19, 20, 16};

inline Tensor Offsets() {
  return Tensor::Of({{0, 0, 4},       {0.1, 0.1, 0},   {-0.1, 0.1, 0},  {0, -0.1, 0},     {0, 0.4, 0.02},
                     {0, 0.4, 0.02},  {0, -0.12, 0},   {0, 0.4, -0.03}, {0, 0.4, -0.03},  {0, -0.12, 0},
                     {0, 0.05, 0.12}, {0, 0.05, 0.12}, {0, -0.2, 0},    {0.08, -0.15, 0}, {-0.08, -0.15, 0},
                     {0, -0.1, 0.03}, {0.1, 0, 0},     {-0.1, 0, 0},    {0.25, 0, 0},     {-0.25, 0, 0},
                     {0.25, 0, 0},    {-0.25, 0, 0},   {0, -0.1, 0.05}});
}

// The image points of a pose (23 × 3 rotation vectors), through Eigen alone.
inline Tensor ReferenceImagePoints(const Tensor& pose) {
  const Tensor offsets = Offsets();
  std::vector<Eigen::Matrix4d> global(kJoints);
  Tensor out({kJoints, 2});
  for (int j = 0; j < kJoints; ++j) {
    const Eigen::Vector3d r(pose(j + 1, 1), pose(j + 1, 2), pose(j + 1, 3));
    Eigen::Matrix4d local = Eigen::Matrix4d::Identity();
    if (r.norm() > 0)
      local.topLeftCorner<3, 3>() = Eigen::AngleAxisd(r.norm(), r.normalized()).toRotationMatrix();
    for (int a = 0; a < 3; ++a) local(a, 3) = offsets(j + 1, a + 1);
    const int parent = kParents[static_cast<std::size_t>(j)];
    global[static_cast<std::size_t>(j)] =
        parent ? global[static_cast<std::size_t>(parent) - 1] * local : local;
    const Eigen::Vector4d p = global[static_cast<std::size_t>(j)].col(3);
    out(j + 1, 1) = kFocal * p(0) / p(2) + kCx;
    out(j + 1, 2) = kFocal * p(1) / p(2) + kCy;
  }
  return out;
}

// The image term's top node over the rotations leaf.
inline Node ImageTerm(const Node& rotations, const Tensor& target) {
  Node local = std::make_shared<TransFormMat>(rotations, Leaf(Offsets()));
  Node joints = std::make_shared<ToPoseList>(local, kParents);
  Node image = std::make_shared<CameraVeiwProj>(kFocal, kFocal, kCx, kCy, joints);
  return std::make_shared<SignedSqrt>(std::make_shared<Robustifer>(kSigma, image - Leaf(target)));
}

// Solves from `start` (23 × 3) and answers the solution (23 × 3). With a prior, its residuals join
// the image term's, read through a leaf of their own (each node has one consumer).
inline Tensor Fit(const Tensor& target, const Tensor& start,
                  const std::shared_ptr<GaussianMixtureModel>& prior) {
  const Node rotations = Leaf(start);
  std::vector<ResidualFunction> funcs = {NodeResidual(rotations, ImageTerm(rotations, target))};
  if (prior) {
    const Node again = Leaf(start);
    funcs.push_back(NodeResidual(again, std::make_shared<MixGauss>(prior, again)));
  }
  Tensor x = start.Copy().Reshape({3 * kJoints, 1});
  DoglegConfig config;
  dogleg(funcs, x, &config);
  return x.Reshape({kJoints, 3});
}

// Each joint's rotation vector moved by 0.3 rad along a direction of its own. The image points do not
// fix a pose (depth and twists are free), and some starts of this size settle in a neighbouring local
// minimum a hundredth of a pixel off (the spine joint with three children is held by six numbers for
// its three); these directions start in the known pose's basin.
inline Tensor Perturbed(const Tensor& pose) {
  Tensor out = pose.Copy();
  for (int j = 1; j <= kJoints; ++j) {
    const Eigen::Vector3d axis =
        Eigen::Vector3d(std::sin(1.3 * j), std::cos(2.0 * j), std::sin(3.0 * j + 1)).normalized();
    for (int a = 1; a <= 3; ++a) out(j, a) += 0.3 * axis(a - 1);
  }
  return out;
}

}  // namespace glimmora::avatar::posefitting::body
