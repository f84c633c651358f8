/*
 * Solves a camera pose from the pixel positions of N known model points. The constructor does the
 * work that depends on the model alone: the control points and each model point's weights over
 * them. Fit turns the pixels into a null-space basis and a distance system, sends four starting
 * guesses through Polished and PoseOf, ranks the resulting poses by Error and hands the winner to
 * Refined. Error steers both stages: its infinity for a point at or behind the camera keeps such
 * poses out.
 */
#pragma once
// The face-mesh tracker's head-pose fit written out directly on fixed-size Eigen, for benchmarks to
// set beside the tracker: EPnP (each model point a weighted sum of four control points; the control
// points' camera coordinates in the span of the four smallest eigenvectors of M^T*M; one hypothesis
// per span size 1 to 4, its betas polished by Gauss-Newton on the control-point distances, its pose
// found by rigid alignment; the best reprojection kept), then Levenberg-Marquardt on the
// reprojection error. The same steps, iteration caps and stopping rules as the tracker's solver,
// without its shells, checks and containers. Pixels and poses are in the vision frame (x right,
// y down, looking down +z).
#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace glimmora::bench {

// Fit is const and the constructor sets the members, so one object serves many frames. Pixel i
// must belong to model point i, and the model points must not share one plane, because the
// constructor inverts their principal axes.
template <int N>
class PlainPoseFit {
 public:
  using Model = std::array<Eigen::Vector3d, N>;
  using Pixels = std::array<Eigen::Vector2d, N>;
  // Takes a model point p to camera coordinates as r * p + t.
  struct Pose {
    Eigen::Matrix3d r = Eigen::Matrix3d::Identity();
    Eigen::Vector3d t = Eigen::Vector3d::Zero();
  };

  PlainPoseFit(const Model& model, double fx, double fy, double cx, double cy)
      : model_(model), fx_(fx), fy_(fy), cx_(cx), cy_(cy) {
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    for (const Eigen::Vector3d& p : model) centre += p;
    centre /= N;
    Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
    for (const Eigen::Vector3d& p : model) covariance += (p - centre) * (p - centre).transpose();
    covariance /= N;
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> eigen(covariance);
    control_[0] = centre;
    Eigen::Matrix3d axes;
    for (int k = 0; k < 3; ++k) {
      // An eigenvalue is the variance along its axis, so each control point sits one standard
      // deviation from the centre. A flat model would give a zero axis and no inverse.
      axes.col(k) = std::sqrt(eigen.eigenvalues()(k)) * eigen.eigenvectors().col(k);
      control_[k + 1] = centre + axes.col(k);
    }
    const Eigen::Matrix3d toWeights = axes.inverse();
    for (int i = 0; i < N; ++i) {
      // Solves p = centre + axes * a and gives the centre the remainder, so a row sums to one: the
      // point centre + axes.col(0) gets (0, 1, 0, 0). With that sum the weights also hold after a
      // rotation and translation, which lets PoseOf reuse them on the camera-frame control points.
      const Eigen::Vector3d a = toWeights * (model[i] - centre);
      alphas_.row(i) << 1.0 - a.sum(), a(0), a(1), a(2);
    }
  }

  // False when no hypothesis puts the model in front of the camera.
  bool Fit(const Pixels& pixels, Pose& out) const {
    const Basis basis = NullBasis(pixels);
    const Distances d = DistanceSystem(basis);
    double best = std::numeric_limits<double>::infinity();
    bool found = false;
    const auto consider = [&](const Eigen::Vector4d& betas) {
      Pose pose;
      if (!PoseOf(basis, betas, pose)) return;
      const double error = Error(pixels, pose);
      // An infinite error never passes this test, so out stays untouched until a usable pose turns
      // up. On a tie the smaller span wins.
      if (error < best) {
        best = error;
        out = pose;
        found = true;
      }
    };
    consider(Polished<1>(d, SpanOne(d)));
    consider(Polished<2>(d, SpanOf<2>(d)));
    consider(Polished<3>(d, SpanOf<3>(d)));
    consider(Polished<4>(d, SpanOf<4>(d)));
    if (!found) return false;
    out = Refined(pixels, out);
    return true;
  }

 private:
  using Basis = Eigen::Matrix<double, 12, 4>;
  struct Distances {
    Eigen::Matrix<double, 6, 10> l;
    Eigen::Matrix<double, 6, 1> rho;
  };
  static constexpr std::array<std::pair<int, int>, 6> kPairs = {
      {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
  // Column of the product b(k) * b(l), for k <= l only: 00, 01, 11, 02, 12, 22, 03 and so on.
  // Products of the first two betas fill columns 0 to 2 and those of the first three 0 to 5, which
  // SpanOf relies on.
  static constexpr int Product(int k, int l) { return l * (l + 1) / 2 + k; }

  Basis NullBasis(const Pixels& pixels) const {
    Eigen::Matrix<double, 12, 12> m = Eigen::Matrix<double, 12, 12>::Zero();
    for (int i = 0; i < N; ++i) {
      Eigen::Matrix<double, 12, 1> u = Eigen::Matrix<double, 12, 1>::Zero(), v = u;
      for (int j = 0; j < 4; ++j) {
        const double a = alphas_(i, j);
        // From fx * X / Z + cx = pixel x, multiplied by Z: fx * X + (cx - x) * Z = 0, with X and Z
        // written as weighted sums over the control points. v does the same for y.
        u(3 * j) = a * fx_;
        u(3 * j + 2) = a * (cx_ - pixels[i].x());
        v(3 * j + 1) = a * fy_;
        v(3 * j + 2) = a * (cy_ - pixels[i].y());
      }
      // Only the lower triangle is filled, which is the half the eigen solver reads.
      m.template selfadjointView<Eigen::Lower>().rankUpdate(u);
      m.template selfadjointView<Eigen::Lower>().rankUpdate(v);
    }
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix<double, 12, 12>> eigen(m);
    // Eigenvalues come in increasing order, so the first four columns belong to the smallest.
    return eigen.eigenvectors().template leftCols<4>();
  }

  Distances DistanceSystem(const Basis& basis) const {
    Distances d;
    for (int row = 0; row < 6; ++row) {
      const auto [a, b] = kPairs[row];
      std::array<Eigen::Vector3d, 4> diff;
      for (int k = 0; k < 4; ++k)
        diff[k] = basis.col(k).template segment<3>(3 * a) - basis.col(k).template segment<3>(3 * b);
      // Squaring the length of the beta-weighted sum of diffs gives each mixed product twice,
      // hence the factor 2. A rigid motion keeps distances, so rho can come from the model's own
      // control points.
      for (int l = 0; l < 4; ++l)
        for (int k = 0; k <= l; ++k) d.l(row, Product(k, l)) = (k == l ? 1.0 : 2.0) * diff[k].dot(diff[l]);
      d.rho(row) = (control_[a] - control_[b]).squaredNorm();
    }
    return d;
  }

  // Least-squares scale between the basis lengths and the true ones: lengths of 0.5 against
  // distances of 1 give 0.5 / 0.25 = 2 from each row.
  static Eigen::Vector4d SpanOne(const Distances& d) {
    double num = 0.0, den = 0.0;
    for (int row = 0; row < 6; ++row) {
      num += std::sqrt(d.l(row, 0) * d.rho(row));
      den += d.l(row, 0);
    }
    return Eigen::Vector4d(den > 0.0 ? num / den : 0.0, 0.0, 0.0, 0.0);
  }

  template <int S>
  static Eigen::Vector4d SpanOf(const Distances& d) {
    static constexpr int kColumns = S == 2 ? 3 : S == 3 ? 6 : 4;
    Eigen::Matrix<double, 6, kColumns> a;
    if constexpr (S == 4) {
      // Ten products are too many unknowns for six equations, so only those containing b0 are
      // solved for.
      a << d.l.col(0), d.l.col(1), d.l.col(3), d.l.col(6);  // b00 b01 b02 b03
    } else {
      a = d.l.template leftCols<kColumns>();  // b00 b01 b11 (b02 b12 b22)
    }
    const Eigen::Matrix<double, kColumns, 1> x = Eigen::ColPivHouseholderQR<decltype(a)>(a).solve(d.rho);
    // Noise can make a solved square negative, hence the abs. The sign comes from the product with
    // b0, which is taken as positive: x = (4, -6, 9) gives b0 = 2 and b1 = -3.
    const auto root = [](double square, double sign) {
      return std::copysign(std::sqrt(std::abs(square)), sign);
    };
    Eigen::Vector4d b = Eigen::Vector4d::Zero();
    if constexpr (S == 2) {
      b << std::sqrt(std::abs(x(0))), root(x(2), x(1)), 0.0, 0.0;
    } else if constexpr (S == 3) {
      b << std::sqrt(std::abs(x(0))), root(x(2), x(1)), root(x(5), x(3)), 0.0;
    } else {
      b(0) = std::sqrt(std::abs(x(0)));
      if (b(0) > 0.0)
        for (int k = 1; k < 4; ++k) b(k) = x(k) / b(0);
    }
    return b;
  }

  // Moves only the first S betas; the others stay at the zero they start with, which keeps each
  // hypothesis within its span.
  template <int S>
  static Eigen::Vector4d Polished(const Distances& d, Eigen::Vector4d b) {
    for (int iteration = 0; iteration < 10; ++iteration) {
      Eigen::Matrix<double, 10, 1> products;
      for (int l = 0; l < 4; ++l)
        for (int k = 0; k <= l; ++k) products(Product(k, l)) = b(k) * b(l);
      const Eigen::Matrix<double, 6, 1> residual = d.l * products - d.rho;
      Eigen::Matrix<double, 6, S> jacobian = Eigen::Matrix<double, 6, S>::Zero();
      for (int l = 0; l < 4; ++l)
        for (int k = 0; k <= l; ++k)
          for (int m = 0; m < S; ++m)
            jacobian.col(m) += d.l.col(Product(k, l)) * ((k == m ? b(l) : 0.0) + (l == m ? b(k) : 0.0));
      const Eigen::Matrix<double, S, S> normal = jacobian.transpose() * jacobian;
      const Eigen::Matrix<double, S, 1> step =
          Eigen::LDLT<Eigen::Matrix<double, S, S>>(normal).solve(-(jacobian.transpose() * residual));
      if (!step.allFinite()) return b;
      b.template head<S>() += step;
      if (step.norm() <= 1e-12 * b.norm()) return b;
    }
    return b;
  }

  bool PoseOf(const Basis& basis, const Eigen::Vector4d& b, Pose& out) const {
    if (!b.allFinite()) return false;
    std::array<Eigen::Vector3d, 4> control;
    for (int j = 0; j < 4; ++j) {
      control[j] = Eigen::Vector3d::Zero();
      for (int k = 0; k < 4; ++k) control[j] += b(k) * basis.col(k).template segment<3>(3 * j);
    }
    std::array<Eigen::Vector3d, N> camera;
    double depth = 0.0;
    for (int i = 0; i < N; ++i) {
      camera[i] = Eigen::Vector3d::Zero();
      for (int j = 0; j < 4; ++j) camera[i] += alphas_(i, j) * control[j];
      depth += camera[i].z();
    }
    // The distances fix the betas only up to a common sign, so the sign that puts the points in
    // front on average is chosen.
    if (depth < 0.0)
      for (Eigen::Vector3d& p : camera) p = -p;
    // Rigid alignment of the model onto the camera points.
    Eigen::Vector3d from = Eigen::Vector3d::Zero(), to = Eigen::Vector3d::Zero();
    for (int i = 0; i < N; ++i) {
      from += model_[i];
      to += camera[i];
    }
    from /= N;
    to /= N;
    Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
    for (int i = 0; i < N; ++i) covariance += (model_[i] - from) * (camera[i] - to).transpose();
    const Eigen::JacobiSVD<Eigen::Matrix3d> svd(covariance, Eigen::ComputeFullU | Eigen::ComputeFullV);
    Eigen::Matrix3d v = svd.matrixV();
    out.r = v * svd.matrixU().transpose();
    // A negative determinant is a reflection. Flipping the last column of v, which belongs to the
    // smallest singular value, gives the best proper rotation.
    if (out.r.determinant() < 0.0) {
      v.col(2) *= -1.0;
      out.r = v * svd.matrixU().transpose();
    }
    out.t = to - out.r * from;
    return out.r.allFinite() && out.t.allFinite();
  }

  double Error(const Pixels& pixels, const Pose& pose) const {
    double sum = 0.0;
    for (int i = 0; i < N; ++i) {
      const Eigen::Vector3d p = pose.r * model_[i] + pose.t;
      // Written as a negation so that a NaN depth is rejected too.
      if (!(p.z() > 0.0)) return std::numeric_limits<double>::infinity();
      sum +=
          (Eigen::Vector2d(cx_ + fx_ * p.x() / p.z(), cy_ + fy_ * p.y() / p.z()) - pixels[i]).squaredNorm();
    }
    return std::isfinite(sum) ? sum : std::numeric_limits<double>::infinity();
  }

  // Levenberg-Marquardt over a left turn and the translation: at most 30 steps, the damping a tenth
  // after a step that lowers the error and ten times after one that does not (up to 1e8), done when
  // a step gains no more than 1e-12 of the error.
  Pose Refined(const Pixels& pixels, Pose pose) const {
    double error = Error(pixels, pose);
    if (!std::isfinite(error)) return pose;
    double damping = 1e-3;
    Eigen::Matrix<double, 6, 6> normal;
    Eigen::Matrix<double, 6, 1> gradient;
    bool moved = true;
    for (int iteration = 0; iteration < 30 && error > 0.0; ++iteration) {
      // After a rejected step the pose is unchanged, so normal and gradient are reused and only
      // the damping differs.
      if (moved) {
        normal.setZero();
        gradient.setZero();
        for (int i = 0; i < N; ++i) {
          const Eigen::Vector3d rotated = pose.r * model_[i];
          const Eigen::Vector3d p = rotated + pose.t;
          const double invZ = 1.0 / p.z();
          // Measured minus projected, so the solved delta is added to the pose without a sign
          // change.
          const Eigen::Vector2d residual(pixels[i].x() - (cx_ + fx_ * p.x() * invZ),
                                         pixels[i].y() - (cy_ + fy_ * p.y() * invZ));
          Eigen::Matrix<double, 2, 3> dPixel;
          dPixel << fx_ * invZ, 0.0, -fx_ * p.x() * invZ * invZ, 0.0, fy_ * invZ, -fy_ * p.y() * invZ * invZ;
          Eigen::Matrix3d skew;
          skew << 0.0, -rotated.z(), rotated.y(), rotated.z(), 0.0, -rotated.x(), -rotated.y(), rotated.x(),
              0.0;
          Eigen::Matrix<double, 2, 6> rows;
          // A small left turn w moves the rotated point by w x rotated, which is -skew * w; the
          // translation moves it directly.
          rows << dPixel * -skew, dPixel;
          normal.template selfadjointView<Eigen::Lower>().rankUpdate(rows.transpose());
          gradient += rows.transpose() * residual;
        }
      }
      moved = false;
      Eigen::Matrix<double, 6, 6> damped = normal;
      // Scaling by the diagonal damps turn and translation each in its own units.
      damped.diagonal() += damping * normal.diagonal();
      const Eigen::Matrix<double, 6, 1> delta =
          Eigen::LDLT<Eigen::Matrix<double, 6, 6>>(damped).solve(gradient);
      if (!delta.allFinite()) break;
      Pose candidate = pose;
      const Eigen::Vector3d turn = delta.template head<3>();
      if (const double angle = turn.norm(); angle > 0.0)
        candidate.r = Eigen::AngleAxisd(angle, turn / angle).toRotationMatrix() * pose.r;
      candidate.t += delta.template tail<3>();
      const double candidateError = Error(pixels, candidate);
      if (candidateError < error) {
        // Must be worked out before error is overwritten below.
        const bool converged = error - candidateError <= 1e-12 * error;
        pose = candidate;
        error = candidateError;
        moved = true;
        damping *= 0.1;
        if (converged) break;
      } else {
        damping *= 10.0;
        if (damping > 1e8) break;
      }
    }
    return pose;
  }

  Model model_;
  double fx_, fy_, cx_, cy_;
  std::array<Eigen::Vector3d, 4> control_;
  // One row per model point, one column per control point.
  Eigen::Matrix<double, N, 4> alphas_;
};

}  // namespace glimmora::bench
