/*
 * Fits the perspective transform that carries one set of landmarks onto another, and blends it in
 * by alpha. Reset stores both sets, fits the matrix and calls Update with 0; each Update derives
 * two matrices from the stored fit, which the getters apply to the source and target points. A new
 * pair of sets therefore needs a Reset before further updates.
 */
#include "platform/face/tolmi/face_morph.h"

#include <Eigen/Dense>
#include <cmath>

namespace glimmora::face::tolmi {
namespace {

using Matrix3 = Eigen::Matrix3d;

// The similarity that moves the points' centroid to the origin and their mean distance to sqrt(2).
Matrix3 Normalisation(std::span<const float> points) {
  const std::size_t n = points.size() / 2;
  double cx = 0, cy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    cx += points[2 * i];
    cy += points[2 * i + 1];
  }
  cx /= static_cast<double>(n);
  cy /= static_cast<double>(n);
  double mean = 0;
  for (std::size_t i = 0; i < n; ++i) mean += std::hypot(points[2 * i] - cx, points[2 * i + 1] - cy);
  mean /= static_cast<double>(n);
  const double s = mean > 1e-12 ? std::sqrt(2.0) / mean : 1.0;
  Matrix3 t;
  t << s, 0, -s * cx, 0, s, -s * cy, 0, 0, 1;
  return t;
}

maths::Matrix33 ToMatrix33(const Matrix3& m) {
  maths::Matrix33 out(1.0f);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out[col][row] = static_cast<float>(m(row, col));  // glm: [column][row]
  return out;
}

Matrix3 FromMatrix33(const maths::Matrix33& m) {
  Matrix3 out;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out(row, col) = m[col][row];
  return out;
}

}  // namespace

std::optional<maths::Matrix33> FitHomography(std::span<const float> from, std::span<const float> to) {
  if (from.size() != to.size() || from.size() % 2 != 0 || from.size() < 8) return std::nullopt;
  const std::size_t n = from.size() / 2;
  const Matrix3 tf = Normalisation(from), tt = Normalisation(to);
  Eigen::MatrixXd a(2 * n, 9);
  for (std::size_t i = 0; i < n; ++i) {
    const Eigen::Vector3d p = tf * Eigen::Vector3d(from[2 * i], from[2 * i + 1], 1.0);
    const Eigen::Vector3d q = tt * Eigen::Vector3d(to[2 * i], to[2 * i + 1], 1.0);
    const auto r = static_cast<Eigen::Index>(2 * i);
    // Each pair gives two equations linear in the nine matrix entries, so the minimum of four
    // pairs gives eight, enough to fix the matrix up to scale when the points are in general
    // position.
    a.row(r) << -p.x(), -p.y(), -1, 0, 0, 0, q.x() * p.x(), q.x() * p.y(), q.x();
    a.row(r + 1) << 0, 0, 0, -p.x(), -p.y(), -1, q.y() * p.x(), q.y() * p.y(), q.y();
  }
  // With four pairs the matrix is 8 by 9 and a thin V would lack the ninth column, hence the full
  // V. Singular values come in falling order, so that last column is the unit vector that best
  // solves a * h = 0.
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(a, Eigen::ComputeFullV);
  const Eigen::VectorXd h = svd.matrixV().col(8);
  Matrix3 normalised;
  normalised << h(0), h(1), h(2), h(3), h(4), h(5), h(6), h(7), h(8);
  // The fit holds between normalised points; read right to left, this normalises, maps, then
  // undoes the target's normalisation.
  Matrix3 m = tt.inverse() * normalised * tf;
  if (!m.allFinite() || std::abs(m(2, 2)) < 1e-12 || std::abs(m.determinant()) < 1e-12) return std::nullopt;
  m /= m(2, 2);
  return ToMatrix33(m);
}

std::vector<float> ApplyHomography(const maths::Matrix33& matrix, std::span<const float> points) {
  std::vector<float> out(points.size());
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    const maths::vector3 p = matrix * maths::vector3(points[i], points[i + 1], 1.0f);
    out[i] = p.x / p.z;
    out[i + 1] = p.y / p.z;
  }
  return out;
}

void FaceMorph::SetSize(float width, float height) {
  size_ = {width, height};
}

void FaceMorph::Reset(std::span<const float> source, std::span<const float> target) {
  source_.assign(source.begin(), source.end());
  target_.assign(target.begin(), target.end());
  // The identity remains when either set has another size or no fit is found; both getters then
  // leave the points where they were.
  homography_ = maths::Matrix33(1.0f);
  if (source.size() == kLandmarkValues && target.size() == kLandmarkValues) {
    if (auto fitted = FitHomography(source, target)) homography_ = *fitted;
  }
  Update(0.0f);
}

void FaceMorph::Update(float alpha) {
  const Matrix3 h = FromMatrix33(homography_);
  // The identity at alpha 0 and the full fit at 1. The second matrix first takes target points
  // back through the inverse, so they start near the source at 0 and reach their own places at 1,
  // keeping both sets together in between.
  const Matrix3 inter = (1.0 - alpha) * Matrix3::Identity() + static_cast<double>(alpha) * h;
  inter_ = ToMatrix33(inter);
  inverseInter_ = ToMatrix33(inter * h.inverse());
}

std::vector<float> FaceMorph::GetWarppedSrcPoints() const {
  return ApplyHomography(inter_, source_);
}

std::vector<float> FaceMorph::GetWarppedDstPoints() const {
  return ApplyHomography(inverseInter_, target_);
}

}  // namespace glimmora::face::tolmi
