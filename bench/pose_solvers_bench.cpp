// The frame's pose solves of the dressed-avatar entry beside the same least-squares problems written
// directly on Eigen (the rows stacked into one matrix, solved through its normal equations), in one
// run: the Laplacian retargeting of 14 joints with the entry's set-up (link weights, bone data and
// Minimize of one frame) and the root estimation of one frame. Read the figure as the ratio of each
// pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <Eigen/Cholesky>
#include <Eigen/Core>

#include "platform/optimization/laplacian_retarget.h"
#include "platform/optimization/root_estimate.h"

namespace {

using glimmora::optimization::BoneLink;
using glimmora::optimization::LaplacianRetarget;
using glimmora::optimization::Pose3;
using glimmora::optimization::RootEstimate;

// Joint numbers start at 1 here and in the lists below, so joint j is element j - 1 of a Pose3.
const std::vector<std::pair<int, int>> kPairs = {{1, 2}, {2, 3}, {4, 5},   {5, 6},
                                                 {7, 8}, {8, 9}, {10, 11}, {11, 12}};
// Each entry ties a joint to others outside its own limb. Joints 7 and 10 have no entry of their
// own; the anchors hold them.
const std::vector<BoneLink> kLinks = {
    {2, {4, 7, 10, 13, 14}}, {3, {4, 7, 10, 13, 14, 6}}, {5, {1, 7, 10, 13, 14}}, {6, {1, 7, 10, 13, 14, 3}},
    {8, {1, 4, 10, 11, 12}}, {9, {1, 4, 10, 11, 12}},    {11, {1, 4, 7, 8, 9}},   {12, {1, 4, 7, 8, 9}},
    {13, {1, 4, 7, 10}},     {14, {1, 4, 7, 10}},        {1, {4, 7, 10}},         {4, {1, 7, 10}}};
const std::vector<int> kAnchors = {7, 10};

Pose3 Model() {
  return {{-0.18, 1.45, 0.0}, {-0.45, 1.42, 0.02}, {-0.70, 1.40, 0.05}, {0.18, 1.45, 0.0},
          {0.45, 1.42, 0.02}, {0.70, 1.40, 0.05},  {-0.10, 0.95, 0.0},  {-0.11, 0.52, 0.03},
          {-0.12, 0.08, 0.0}, {0.10, 0.95, 0.0},   {0.11, 0.52, 0.03},  {0.12, 0.08, 0.0},
          {0.0, 1.52, 0.0},   {0.0, 1.72, 0.02}};
}

// The model enlarged by 1.2 and shifted, with an x offset cycling through 0, 0.01 and 0.02, so its
// bones differ from the model's in length and slightly in direction.
Pose3 Source() {
  Pose3 out;
  int i = 0;
  for (const Eigen::Vector3d& p : Model())
    out.push_back(p * 1.2 + Eigen::Vector3d(0.01 * (i++ % 3), 0.02, -0.01));
  return out;
}

void BM_LaplacianRetargetFrame(benchmark::State& state) {
  LaplacianRetarget retarget;
  retarget.SetupStaticAnchor(kAnchors, 4000.0);
  retarget.SetBonePair(kPairs, 2000.0);
  retarget.SetBoneLink(kLinks, 20.0);
  retarget.SetupFrameLinkData(1);  // the reference weighs by this frame alone
  retarget.SetupCeres(14);
  const Pose3 source = Source(), model = Model();
  for (auto _ : state) {
    // Pose, weights and bone data are set again in every iteration, so the time covers a whole
    // frame and not just Minimize.
    retarget.SetupInitPose(source, model);
    retarget.CaculateWeightFromLink();
    retarget.SetupBoneData();
    benchmark::DoNotOptimize(retarget.Minimize());
  }
}
BENCHMARK(BM_LaplacianRetargetFrame);

// The same problem: every term one row per coordinate of a stacked matrix over the 42 unknowns.
void BM_LaplacianRetargetFrameOnEigen(benchmark::State& state) {
  const Pose3 source = Source(), model = Model();
  // 42 + 3 * (2 + 8 + 12) = 108 rows; put advances row by three per term and must end exactly
  // there.
  const int rows = 42 + 3 * static_cast<int>(kAnchors.size() + kPairs.size() + kLinks.size());
  for (auto _ : state) {
    Eigen::MatrixXd j = Eigen::MatrixXd::Zero(rows, 42);
    Eigen::VectorXd r = Eigen::VectorXd::Zero(rows);
    int row = 0;
    const auto put = [&](double w, const std::vector<std::pair<int, double>>& terms,
                         const Eigen::Vector3d& t) {
      // The normal equations square each row, so a weight w enters as its root.
      const double s = std::sqrt(w);
      for (int axis = 0; axis < 3; ++axis, ++row) {
        for (const auto& [joint, c] : terms) j(row, 3 * (joint - 1) + axis) += s * c;
        r(row) = s * t[axis];
      }
    };
    // Far too weak to compete with the other terms, but it gives each unknown a row of its own,
    // which keeps the normal matrix positive definite.
    for (int joint = 1; joint <= 14; ++joint) put(1e-9, {{joint, 1.0}}, source[joint - 1]);
    for (int a : kAnchors) put(4000.0, {{a, 1.0}}, source[a - 1]);
    // Keeps the source's bone direction but asks for the model's length: bone 1 to 2 is about
    // 0.317 long in the source and is drawn to 0.272.
    for (const auto& [a, b] : kPairs)
      put(2000.0, {{b, 1.0}, {a, -1.0}},
          (model[b - 1] - model[a - 1]).norm() * (source[b - 1] - source[a - 1]).normalized());
    for (const BoneLink& link : kLinks) {
      std::vector<double> w;
      // Nearer joints weigh more: distances of 0.5 and 1 give 2 and 1, or 2/3 and 1/3 once divided
      // by the sum. The floor avoids dividing by zero when two joints coincide.
      for (int l : link.linked)
        w.push_back(1.0 / std::max((source[link.joint - 1] - source[l - 1]).norm(), 1e-6));
      double sum = 0;
      for (double x : w) sum += x;
      std::vector<std::pair<int, double>> terms = {{link.joint, 1.0}};
      // The target is the source joint's offset from the weighted mean of its linked joints. The
      // coefficients add up to zero, so moving the whole body leaves this term unchanged.
      Eigen::Vector3d target = source[link.joint - 1];
      for (std::size_t l = 0; l < w.size(); ++l) {
        terms.emplace_back(link.linked[l], -w[l] / sum);
        target -= w[l] / sum * source[link.linked[l] - 1];
      }
      put(20.0, terms, target);
    }
    const Eigen::VectorXd x = (j.transpose() * j).ldlt().solve(j.transpose() * r);
    benchmark::DoNotOptimize(x.data());
  }
}
BENCHMARK(BM_LaplacianRetargetFrameOnEigen);

// Turns the model half a turn about x, moves the origin to height 0.9 and scales by 1000; joint 1
// becomes (-180, -550, 0).
std::vector<Eigen::Vector3d> Millimetres() {
  std::vector<Eigen::Vector3d> out;
  for (const Eigen::Vector3d& p : Model()) out.push_back(Eigen::Vector3d(p.x(), 0.9 - p.y(), -p.z()) * 1000);
  return out;
}

// Projects without noise from a known root. The 23, 6 and 12 must match SetCameraParam and the
// rows of the Eigen version. Joint 1 lands at about (5.594, 8.009).
std::vector<Eigen::Vector2d> Image(const std::vector<Eigen::Vector3d>& pose) {
  const Eigen::Vector3d root(120, -40, 3400);
  std::vector<Eigen::Vector2d> out;
  for (const Eigen::Vector3d& p : pose) {
    const Eigen::Vector3d c = p + root;
    out.emplace_back(23 * c.x() / c.z() + 6, 23 * c.y() / c.z() + 12);
  }
  return out;
}

void BM_RootEstimateFrame(benchmark::State& state) {
  const std::vector<Eigen::Vector3d> pose3d = Millimetres();
  const std::vector<Eigen::Vector2d> pose2d = Image(pose3d);
  RootEstimate estimate;
  estimate.SetCameraParam(23, 23, 6, 12);
  estimate.SetContinueWeight(0.003);
  for (auto _ : state) {
    // Set again each time so that no iteration starts from the root found by the one before.
    estimate.SetRootPose({0, 0, 3000});
    estimate.SetPose3D(pose3d);
    estimate.SetPose2D(pose2d);
    benchmark::DoNotOptimize(estimate.Minimize());
  }
}
BENCHMARK(BM_RootEstimateFrame);

void BM_RootEstimateFrameOnEigen(benchmark::State& state) {
  const std::vector<Eigen::Vector3d> pose3d = Millimetres();
  const std::vector<Eigen::Vector2d> pose2d = Image(pose3d);
  const int n = static_cast<int>(pose3d.size());
  for (auto _ : state) {
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(2 * n + 3, 3);
    Eigen::VectorXd b(2 * n + 3);
    for (int i = 0; i < n; ++i) {
      const double u = pose2d[i].x() - 6, v = pose2d[i].y() - 12;
      // Multiplying u = 23 * (X + tx) / (Z + tz) by the depth makes it linear in the root: 23 * tx
      // - u * tz = u * Z - 23 * X. For joint 1, u is about -0.406 and both sides come to 4140.
      a.row(2 * i) << 23, 0, -u;
      b(2 * i) = u * pose3d[i].z() - 23 * pose3d[i].x();
      a.row(2 * i + 1) << 0, 23, -v;
      b(2 * i + 1) = v * pose3d[i].z() - 23 * pose3d[i].y();
    }
    const double s = std::sqrt(0.003);
    // Three more rows draw the root towards the previous one, (0, 0, 3000), with weight 0.003.
    // They also fill the last entries of b, which is created without initial values.
    a.bottomRows(3) = s * Eigen::Matrix3d::Identity();
    b.tail(3) = s * Eigen::Vector3d(0, 0, 3000);
    const Eigen::Vector3d root = (a.transpose() * a).ldlt().solve(a.transpose() * b);
    benchmark::DoNotOptimize(root.data());
  }
}
BENCHMARK(BM_RootEstimateFrameOnEigen);

}  // namespace
