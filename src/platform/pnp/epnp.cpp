#include "platform/pnp/epnp.h"

#include <Eigen/Dense>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/pnp/refinement.h"
#include "platform/pnp/rigid_alignment.h"

namespace glimmora::pnp {
namespace {

// The six control-point pairs whose distances the pose keeps.
constexpr std::array<std::pair<int, int>, 6> kPairs = {{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
// Variance along the thinnest axis below this fraction of the widest: the points are flat.
constexpr double kFlatness = 1e-10;
constexpr int kBetaIterations = 10;

using NullBasis = Eigen::Matrix<double, 12, 4>;  // column k: four stacked control points
using Betas = Eigen::Vector4d;                   // weights of the basis columns

// Products beta_k * beta_l (k <= l) in the order 00, 01, 11, 02, 12, 22, 03, 13, 23, 33, so that the
// products of the first N betas come first.
constexpr int ProductIndex(int k, int l) {
  return l * (l + 1) / 2 + k;
}

// One row per control-point pair: L * products = squared distance in the model.
struct DistanceSystem {
  Eigen::Matrix<double, 6, 10> coefficients;
  Eigen::Matrix<double, 6, 1> distances;
};

NullBasis SmallestEigenvectors(const EpnpModel& model, const Intrinsics& k, const Points2& pixels) {
  // M^T*M summed row by row: each pixel gives two rows of M (u and v).
  Eigen::Matrix<double, 12, 12> normal = Eigen::Matrix<double, 12, 12>::Zero();
  for (size_t i = 0; i < pixels.size(); ++i) {
    Eigen::Matrix<double, 12, 1> u = Eigen::Matrix<double, 12, 1>::Zero(), v = u;
    for (int j = 0; j < 4; ++j) {
      const double w = model.weights(static_cast<Eigen::Index>(i), j);
      u(3 * j) = w * k.fx;
      u(3 * j + 2) = w * (k.cx - pixels[i].x());
      v(3 * j + 1) = w * k.fy;
      v(3 * j + 2) = w * (k.cy - pixels[i].y());
    }
    normal.selfadjointView<Eigen::Lower>().rankUpdate(u);
    normal.selfadjointView<Eigen::Lower>().rankUpdate(v);
  }
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix<double, 12, 12>> eigen(normal);  // reads the lower half
  return eigen.eigenvectors().leftCols<4>();                                         // eigenvalues ascend
}

Eigen::Vector3d ControlPointOf(const NullBasis& basis, int column, int point) {
  return basis.col(column).segment<3>(3 * point);
}

DistanceSystem MakeDistanceSystem(const EpnpModel& model, const NullBasis& basis) {
  DistanceSystem s;
  for (int row = 0; row < 6; ++row) {
    const auto [a, b] = kPairs[row];
    std::array<Eigen::Vector3d, 4> d;
    for (int k = 0; k < 4; ++k) d[k] = ControlPointOf(basis, k, a) - ControlPointOf(basis, k, b);
    for (int l = 0; l < 4; ++l)
      for (int k = 0; k <= l; ++k)
        s.coefficients(row, ProductIndex(k, l)) = (k == l ? 1.0 : 2.0) * d[k].dot(d[l]);
    s.distances(row) = (model.controlPoints[a] - model.controlPoints[b]).squaredNorm();
  }
  return s;
}

// Small systems with at most four or six unknowns, kept off the heap.
using Columns = Eigen::Matrix<double, 6, Eigen::Dynamic, 0, 6, 6>;
using Unknowns = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, 6, 1>;

Unknowns SolveColumns(const DistanceSystem& s, std::initializer_list<int> columns) {
  Columns a(6, static_cast<Eigen::Index>(columns.size()));
  Eigen::Index c = 0;
  for (int column : columns) a.col(c++) = s.coefficients.col(column);
  return Eigen::ColPivHouseholderQR<Columns>(a).solve(s.distances);
}

double SignedRoot(double square, double signOf) {
  return std::copysign(std::sqrt(std::abs(square)), signOf);
}

// The first guess of the betas when the solution lies in the span of the first `span` columns.
Betas InitialBetas(const DistanceSystem& s, int span) {
  Betas b = Betas::Zero();
  if (span == 1) {
    double num = 0.0, den = 0.0;
    for (int row = 0; row < 6; ++row) {
      num += std::sqrt(s.coefficients(row, 0) * s.distances(row));
      den += s.coefficients(row, 0);
    }
    b(0) = den > 0.0 ? num / den : 0.0;
  } else if (span == 2) {
    const Unknowns x = SolveColumns(s, {0, 1, 2});  // b00 b01 b11
    b << std::sqrt(std::abs(x(0))), SignedRoot(x(2), x(1)), 0.0, 0.0;
  } else if (span == 3) {
    const Unknowns x = SolveColumns(s, {0, 1, 2, 3, 4, 5});  // b00 b01 b11 b02 b12 b22
    b << std::sqrt(std::abs(x(0))), SignedRoot(x(2), x(1)), SignedRoot(x(5), x(3)), 0.0;
  } else {
    const Unknowns x = SolveColumns(s, {0, 1, 3, 6});  // b00 b01 b02 b03
    b(0) = std::sqrt(std::abs(x(0)));
    if (b(0) > 0.0)
      for (int k = 1; k < 4; ++k) b(k) = x(k) / b(0);
  }
  return b;
}

// Gauss-Newton on the distance equations over the first `span` betas.
void PolishBetas(const DistanceSystem& s, int span, Betas& b) {
  for (int iteration = 0; iteration < kBetaIterations; ++iteration) {
    Eigen::Matrix<double, 10, 1> products;
    for (int l = 0; l < 4; ++l)
      for (int k = 0; k <= l; ++k) products(ProductIndex(k, l)) = b(k) * b(l);
    const Eigen::Matrix<double, 6, 1> residual = s.coefficients * products - s.distances;
    Columns jacobian = Columns::Zero(6, span);
    for (int l = 0; l < 4; ++l)
      for (int k = 0; k <= l; ++k)
        for (int m = 0; m < span; ++m) {
          const double dProduct = (k == m ? b(l) : 0.0) + (l == m ? b(k) : 0.0);
          jacobian.col(m) += s.coefficients.col(ProductIndex(k, l)) * dProduct;
        }
    using Square = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, 4, 4>;
    const Square normal = jacobian.transpose() * jacobian;
    const Unknowns step = Eigen::LDLT<Square>(normal).solve(-(jacobian.transpose() * residual));
    if (!step.allFinite()) return;
    b.head(span) += step;
    if (step.norm() <= 1e-12 * b.norm()) return;
  }
}

std::optional<VisionPose> PoseFromBetas(const EpnpModel& model, const NullBasis& basis, const Betas& b) {
  if (!b.allFinite()) return std::nullopt;
  std::array<Eigen::Vector3d, 4> control;
  for (int j = 0; j < 4; ++j) {
    control[j] = Eigen::Vector3d::Zero();
    for (int k = 0; k < 4; ++k) control[j] += b(k) * ControlPointOf(basis, k, j);
  }
  Points3 camera(model.points.size(), Point3::Zero());
  double depth = 0.0;
  for (size_t i = 0; i < camera.size(); ++i) {
    for (int j = 0; j < 4; ++j) camera[i] += model.weights(static_cast<Eigen::Index>(i), j) * control[j];
    depth += camera[i].z();
  }
  if (depth < 0.0)  // the basis has no sign: the model is in front of the camera
    for (Point3& p : camera) p = -p;
  const VisionPose pose = AlignRigidly(model.points, camera);
  if (!pose.rotation.allFinite() || !pose.translation.allFinite()) return std::nullopt;
  return pose;
}

}  // namespace

std::optional<EpnpModel> MakeEpnpModel(const Points3& points) {
  if (points.size() < 4) return std::nullopt;
  Eigen::Vector3d centre = Eigen::Vector3d::Zero();
  for (const Point3& p : points) {
    if (!p.allFinite()) return std::nullopt;
    centre += p;
  }
  centre /= static_cast<double>(points.size());
  Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
  for (const Point3& p : points) covariance += (p - centre) * (p - centre).transpose();
  covariance /= static_cast<double>(points.size());
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> eigen(covariance);
  const Eigen::Vector3d variance = eigen.eigenvalues();  // ascending
  if (!(variance(2) > 0.0) || variance(0) <= kFlatness * variance(2)) return std::nullopt;

  EpnpModel model{points, {}, Eigen::MatrixX4d(static_cast<Eigen::Index>(points.size()), 4)};
  model.controlPoints[0] = centre;
  Eigen::Matrix3d axes;
  for (int k = 0; k < 3; ++k) {
    axes.col(k) = std::sqrt(variance(k)) * eigen.eigenvectors().col(k);
    model.controlPoints[k + 1] = centre + axes.col(k);
  }
  const Eigen::Matrix3d toWeights = axes.inverse();
  for (size_t i = 0; i < points.size(); ++i) {
    const Eigen::Vector3d a = toWeights * (points[i] - centre);
    model.weights.row(static_cast<Eigen::Index>(i)) << 1.0 - a.sum(), a(0), a(1), a(2);
  }
  return model;
}

std::optional<VisionPose> SolveEpnp(const EpnpModel& model, const Intrinsics& intrinsics,
                                    const Points2& pixels) {
  if (pixels.size() != model.points.size()) return std::nullopt;
  const NullBasis basis = SmallestEigenvectors(model, intrinsics, pixels);
  const DistanceSystem distances = MakeDistanceSystem(model, basis);
  std::optional<VisionPose> best;
  double bestError = std::numeric_limits<double>::infinity();
  for (int span = 1; span <= 4; ++span) {
    Betas b = InitialBetas(distances, span);
    PolishBetas(distances, span, b);
    const std::optional<VisionPose> pose = PoseFromBetas(model, basis, b);
    if (!pose) continue;
    const double error = SquaredReprojectionError(intrinsics, model.points, pixels, *pose);
    if (error < bestError) {
      bestError = error;
      best = pose;
    }
  }
  return best;
}

}  // namespace glimmora::pnp
