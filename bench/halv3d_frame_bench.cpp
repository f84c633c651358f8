// One frame of the pose-driving test entry's solves through its stand-ins beside the same least-squares
// solves and filter written directly on Eigen, in one run: the camera correction of a 15-joint pose
// (the root's linear fit, then Gauss-Newton on rotation and root), the Laplacian retargeting set up anew
// (a collision row, two anchors, the twelve links weighed over a window of 200 frames, the eight bone
// pairs with given lengths) and its Minimize, and the low-pass filter of the 15 rows. Read the figure as
// the ratio of the pair; run with --benchmark_repetitions and --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <utility>
#include <vector>

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <Eigen/Geometry>

#include "platform/posepipeline/camera_correction.h"
#include "platform/posepipeline/filters.h"
#include "platform/posepipeline/laplacianretarget.h"

namespace {

using glimmora::optimization::BoneLink;
using glimmora::optimization::Pose3;
namespace pp = glimmora::posepipeline;

// Image() projects with these same three numbers, so the direct side's residuals can fall to zero
// at the turn and root that Image() applied.
constexpr double kFocal = 23, kU0 = 12, kV0 = 23;
// Joint numbers here and in the tables below count from 1, so joint j sits at index j - 1 of a
// pose. The order inside a pair matters: the direct solve takes the second joint minus the first.
const std::vector<std::pair<int, int>> kPairs = {{1, 2}, {2, 3}, {4, 5},   {5, 6},
                                                 {7, 8}, {8, 9}, {10, 11}, {11, 12}};
const std::vector<BoneLink> kLinks = {
    {2, {4, 7, 10, 13, 14}}, {3, {4, 7, 10, 13, 14, 6}}, {5, {1, 7, 10, 13, 14}}, {6, {1, 7, 10, 13, 14, 3}},
    {8, {1, 4, 10, 11, 12}}, {9, {1, 4, 10, 11, 12}},    {11, {1, 4, 7, 8, 9}},   {12, {1, 4, 7, 8, 9}},
    {13, {1, 4, 7, 10}},     {14, {1, 4, 7, 10}},        {1, {4, 7, 10}},         {4, {1, 7, 10}}};
const std::vector<int> kAnchors = {7, 10};
// The order fixes the columns of a collision row: bone c of this list, counted from 0, owns
// columns 3c to 3c + 2.
const std::vector<int> kCollisionBones = {2, 3, 5, 6};
constexpr int kWindow = 200;

// The body about its root, millimetres in the camera's axes, the root as joint 15.
std::vector<Eigen::Vector3d> Body() {
  return {{-170, -440, 0}, {-300, -200, 20}, {-320, 40, 40},  {170, -440, 0}, {300, -200, -20},
          {320, 40, -40},  {-100, 0, 0},     {-100, 445, 10}, {-100, 890, 0}, {100, 0, 0},
          {100, 445, -10}, {100, 890, 0},    {0, -540, 0},    {0, -640, 30},  {0, 0, 0}};
}

std::vector<Eigen::Vector2d> Image(const std::vector<Eigen::Vector3d>& body) {
  // The turn and the shift below are what both corrections have to find again. The root at (0, 0,
  // 0) lands at 23 * 60 / 3200 + 12 = 12.43 and 23 * -30 / 3200 + 23 = 22.78.
  const Eigen::Matrix3d turn =
      Eigen::AngleAxisd(0.2, Eigen::Vector3d(0.2, 1, 0).normalized()).toRotationMatrix();
  std::vector<Eigen::Vector2d> out;
  for (const Eigen::Vector3d& p : body) {
    const Eigen::Vector3d x = turn * p + Eigen::Vector3d(60, -30, 3200);
    out.emplace_back(kFocal * x.x() / x.z() + kU0, kFocal * x.y() / x.z() + kV0);
  }
  return out;
}

// The pose in metres (y and z negated) and a model with longer limbs.
Pose3 Metres(const std::vector<Eigen::Vector3d>& body) {
  Pose3 out;
  // Stops at 14 because the root is no unknown of the retargeting: 14 joints of three axes give
  // its 42 columns. Joint 1 at (-170, -440, 0) becomes (-0.17, 0.44, 0).
  for (std::size_t i = 0; i < 14; ++i)
    out.emplace_back(body[i].x() / 1000, -body[i].y() / 1000, -body[i].z() / 1000);
  return out;
}

std::vector<double> ModelLengths(const Pose3& pose) {
  std::vector<double> out;
  for (const auto& [a, b] : kPairs) out.push_back(1.1 * (pose[b - 1] - pose[a - 1]).norm());
  return out;
}

// A row of collision: the right hand pushed out along +z by 2 cm.
std::pair<Eigen::MatrixXd, Eigen::VectorXd> Collision(const Pose3& pose) {
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(1, 12);
  // Column 5 is 3 * 1 + 2, the z of the second collision bone, joint 3.
  a(0, 5) = 1;
  Eigen::VectorXd b(1);
  // Joint 3 has z = -0.04 m in the source pose, so the row asks for -0.02.
  b(0) = pose[2].z() + 0.02;
  return {a, b};
}

void BM_Halv3dFrame(benchmark::State& state) {
  const std::vector<Eigen::Vector3d> body = Body();
  const std::vector<Eigen::Vector2d> image = Image(body);
  const Pose3 source = Metres(body);
  const std::vector<double> lengths = ModelLengths(source);
  const auto [collisionA, collisionB] = Collision(source);
  pp::camera_correction correction;
  correction.Initialize(46, 12, 23);
  pp::laplacianretarget retarget(kCollisionBones);
  pp::lowpassfilter filter;
  filter.Initialize(0, 1.3, 0, 0.5);
  pp::Rows rows(15, std::vector<double>(3));
  for (auto _ : state) {
    const std::optional<pp::CameraCorrection> fit = correction.Correct(image, body);
    // The setup calls stand inside the loop so that their cost is timed with the solve, as the
    // direct side also rebuilds its matrix in each iteration. The weights 2000, 4000, 20 and 2000
    // are the ones given to its rows.
    retarget.SetupInitPose(source, source);
    retarget.SetupCollisionMat(collisionA, collisionB, 2000);
    retarget.SetupStaticAnchor(kAnchors, 4000);
    retarget.SetupFrameLinkData(kWindow);
    retarget.CaculateWeightFromLink(kLinks, 20);
    retarget.SetupBoneData(kPairs, lengths, 2000);
    const Pose3 solved = retarget.Minimize();
    for (std::size_t i = 0; i < 14; ++i) rows[i] = {solved[i].x(), solved[i].y(), solved[i].z()};
    // The fifteenth row carries the fitted translation, with the same 1000 added to y and z as on
    // the direct side, so both filters take in comparable numbers.
    rows[14] = {fit->translation.x(), fit->translation.y() + 1000, fit->translation.z() + 1000};
    benchmark::DoNotOptimize(filter.Filter(rows));
  }
}
BENCHMARK(BM_Halv3dFrame);

// The matrix for which Cross(v) * u equals the cross product of v and u; Eigen's comma list fills
// it row by row.
Eigen::Matrix3d Cross(const Eigen::Vector3d& v) {
  Eigen::Matrix3d m;
  m << 0, -v.z(), v.y(), v.z(), 0, -v.x(), -v.y(), v.x(), 0;
  return m;
}

// The same frame: the correction's linear and Gauss-Newton solves, the retargeting's rows stacked into
// one matrix over the 42 unknowns and solved through its normal equations, and the one-euro low-pass
// with beta 0 on a 15 x 3 array.
void BM_Halv3dFrameOnEigen(benchmark::State& state) {
  const std::vector<Eigen::Vector3d> body = Body();
  const std::vector<Eigen::Vector2d> image = Image(body);
  const Pose3 source = Metres(body);
  const std::vector<double> lengths = ModelLengths(source);
  const auto [collisionA, collisionB] = Collision(source);
  const int n = static_cast<int>(body.size());
  std::deque<std::vector<std::vector<double>>> window;
  // The smoothing factor for a 1.3 Hz cutoff at 30 frames a second: tau is 0.122 s, so alpha is 1
  // / (1 + 3.67), about 0.214.
  const double frameTime = 1.0 / 30, tau = 1 / (2 * std::numbers::pi * 1.3),
               alpha = 1 / (1 + tau / frameTime);
  const double rateAlpha = 1 / (1 + 1 / (2 * std::numbers::pi * 0.5) / frameTime);
  Eigen::Matrix<double, 15, 3> last, rate = Eigen::Matrix<double, 15, 3>::Zero();
  bool started = false;
  // 42 rows of weak pull, 3 * (2 + 8 + 12) = 66 for anchors, pairs and links, and one of
  // collision: 109. A new kind of row must be counted here, since the writes below run on through
  // `row`.
  const int rows = 42 + 3 * static_cast<int>(kAnchors.size() + kPairs.size() + kLinks.size()) + 1;
  for (auto _ : state) {
    // The correction.
    Eigen::Matrix<double, Eigen::Dynamic, 3> a(2 * n, 3);
    Eigen::VectorXd b(2 * n);
    for (int i = 0; i < n; ++i) {
      // With the turn left out, du = f (x + rx) / (z + rz) multiplied out is linear in the root: f
      // rx - du rz = du z - f x. Each joint gives one such row for u and one for v.
      const double du = image[i].x() - kU0, dv = image[i].y() - kV0;
      a.row(2 * i) << kFocal, 0, -du;
      b(2 * i) = du * body[i].z() - kFocal * body[i].x();
      a.row(2 * i + 1) << 0, kFocal, -dv;
      b(2 * i + 1) = dv * body[i].z() - kFocal * body[i].y();
    }
    Eigen::Vector3d root = (a.transpose() * a).ldlt().solve(a.transpose() * b);
    Eigen::Matrix3d turn = Eigen::Matrix3d::Identity();
    for (int step = 0; step < 10; ++step) {
      Eigen::Matrix<double, Eigen::Dynamic, 6> j(2 * n, 6);
      Eigen::VectorXd r(2 * n);
      for (int i = 0; i < n; ++i) {
        // q is the turned point before the root is added; the rotation columns need q, the
        // projection needs x.
        const Eigen::Vector3d q = turn * body[i], x = q + root;
        const double w = 1 / x.z();
        Eigen::Matrix<double, 2, 3> dx;
        dx << kFocal * w, 0, -kFocal * x.x() * w * w, 0, kFocal * w, -kFocal * x.y() * w * w;
        // A small turn w moves q by w x q, which is -Cross(q) * w. This holds for a step applied
        // on the left, as the update of `turn` below does; changing one side means changing the
        // other.
        j.block<2, 3>(2 * i, 0) = -dx * Cross(q);
        j.block<2, 3>(2 * i, 3) = dx;
        r(2 * i) = kFocal * x.x() * w + kU0 - image[i].x();
        r(2 * i + 1) = kFocal * x.y() * w + kV0 - image[i].y();
      }
      Eigen::Matrix<double, 6, 6> jtj = j.transpose() * j;
      // A tiny addition to the diagonal keeps the factorization solvable when some direction is
      // hardly determined by the points.
      jtj.diagonal().array() += 1e-12;
      const Eigen::Matrix<double, 6, 1> delta = -jtj.ldlt().solve(j.transpose() * r);
      const Eigen::Vector3d w = delta.head<3>();
      // The step is an axis scaled by its angle, so a zero step has no axis and leaves the turn as
      // it is.
      if (w.norm() > 0) turn = Eigen::AngleAxisd(w.norm(), w.normalized()) * turn;
      root += delta.tail<3>();
      if (w.norm() < 1e-9 && delta.tail<3>().norm() < 1e-9) break;
    }
    const Eigen::Vector3d translation(root.x(), -root.y(), 3000 - root.z());

    // The retargeting, its link weights over the window.
    std::vector<std::vector<double>> distances;
    for (const BoneLink& link : kLinks) {
      std::vector<double>& row = distances.emplace_back();
      for (int l : link.linked) row.push_back((source[link.joint - 1] - source[l - 1]).norm());
    }
    window.push_back(std::move(distances));
    // The window starts empty and grows to 200 frames before the oldest is dropped, so the
    // averaging below costs more per iteration until it is full.
    if (window.size() > kWindow) window.pop_front();
    Eigen::MatrixXd jm = Eigen::MatrixXd::Zero(rows, 42);
    Eigen::VectorXd rv = Eigen::VectorXd::Zero(rows);
    int row = 0;
    // Writes three rows, one per axis, and moves `row` on. The weight applies to the squared
    // residual, so coefficients and target are both scaled by its square root. Coefficients are
    // added, which is why the matrix must start at zero.
    const auto put = [&](double weight, const std::vector<std::pair<int, double>>& terms,
                         const Eigen::Vector3d& t) {
      const double s = std::sqrt(weight);
      for (int axis = 0; axis < 3; ++axis, ++row) {
        for (const auto& [joint, c] : terms) jm(row, 3 * (joint - 1) + axis) += s * c;
        rv(row) = s * t[axis];
      }
    };
    // Gives each unknown a faint pull to its source position, so the normal matrix has no
    // direction without weight.
    for (int joint = 1; joint <= 14; ++joint) put(1e-9, {{joint, 1.0}}, source[joint - 1]);
    for (int anchor : kAnchors) put(4000.0, {{anchor, 1.0}}, source[anchor - 1]);
    for (std::size_t p = 0; p < kPairs.size(); ++p) {
      const auto [i, k] = kPairs[p];
      put(2000.0, {{k, 1.0}, {i, -1.0}}, lengths[p] * (source[k - 1] - source[i - 1]).normalized());
    }
    for (std::size_t k = 0; k < kLinks.size(); ++k) {
      const BoneLink& link = kLinks[k];
      std::vector<double> w;
      double sum = 0;
      for (std::size_t l = 0; l < link.linked.size(); ++l) {
        double mean = 0;
        for (const auto& frame : window) mean += frame[k][l];
        // Nearer joints weigh more: mean distances 0.2 and 0.4 give 5 and 2.5, or 2/3 and 1/3
        // after division by the sum. The floor keeps coinciding joints from dividing by zero.
        w.push_back(1.0 / std::max(mean / static_cast<double>(window.size()), 1e-6));
        sum += w.back();
      }
      // The coefficients add up to zero, so shifting the whole pose leaves these rows unchanged;
      // the anchors are what hold it in place.
      std::vector<std::pair<int, double>> terms = {{link.joint, 1.0}};
      Eigen::Vector3d target = source[link.joint - 1];
      for (std::size_t l = 0; l < w.size(); ++l) {
        terms.emplace_back(link.linked[l], -w[l] / sum);
        target -= w[l] / sum * source[link.linked[l] - 1];
      }
      put(20.0, terms, target);
    }
    const double s = std::sqrt(2000.0);
    // Spreads the 12 compact columns over the 42 unknowns: column 5 goes to 3 * (3 - 1) + 2 = 8.
    // This is a single row across several joints, so it is written without `put`.
    for (std::size_t c = 0; c < kCollisionBones.size(); ++c)
      for (int axis = 0; axis < 3; ++axis)
        jm(row, 3 * (kCollisionBones[c] - 1) + axis) =
            s * collisionA(0, static_cast<Eigen::Index>(3 * c + axis));
    rv(row) = s * collisionB(0);
    const Eigen::VectorXd x = (jm.transpose() * jm).ldlt().solve(jm.transpose() * rv);

    // The filter.
    Eigen::Matrix<double, 15, 3> in;
    for (int i = 0; i < 14; ++i) in.row(i) = x.segment<3>(3 * i).transpose();
    in.row(14) = (translation + Eigen::Vector3d(0, 1000, 1000)).transpose();
    // The first frame has nothing to be smoothed against and is taken over as it is.
    if (!started) {
      last = in;
      started = true;
    } else {
      // Must come before `last` changes, because the rate is measured against the previous output.
      rate += rateAlpha * ((in - last) / frameTime - rate);
      last += alpha * (in - last);
    }
    benchmark::DoNotOptimize(last.data());
  }
}
BENCHMARK(BM_Halv3dFrameOnEigen);

}  // namespace
