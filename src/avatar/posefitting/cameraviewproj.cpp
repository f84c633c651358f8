/*
 * Maps camera-space point rows to pixels with one matrix product and a division by depth, and
 * differentiates that map in closed form. Of goes through Proj, which keeps a copy of its points
 * so that DXYZ_Proj can later be called without an argument. Derivative passes its own value
 * instead and so does not depend on the last projection.
 */
#include "avatar/posefitting/cameraviewproj.h"

#include <utility>

#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

// Runs before each division by z, in Proj and in DXYZ_Proj. Only an exact 0 is refused; a negative
// z passes.
int PointRows(const Tensor& points) {
  if (points.Dim() != 2 || points.Size(2) != 3) throw value::Error("CameraVeiwProj: the points are N × 3");
  for (int i = 1; i <= points.Size(1); ++i)
    if (points(i, 3) == 0.0)
      throw value::Error("CameraVeiwProj: point " + std::to_string(i) +
                         " lies at z = 0 and has no projection");
  return points.Size(1);
}

}  // namespace

CameraVeiwProj::CameraVeiwProj(double fx, double fy, double cx, double cy, Node points)
    : UnaryOperator(std::move(points)),
      fx_(fx),
      fy_(fy),
      intrinsics_(Tensor::Of({{fx, 0, 0}, {0, fy, 0}, {cx, cy, 1}})) {}

Tensor CameraVeiwProj::Proj(const Tensor& points) {
  const int n = PointRows(points);
  points_ = points.Copy();
  // With fx = 500, cx = 320 and the point x = 1, z = 2, column 1 is 500 + 640 = 1140 and column 3
  // is 2, so the image x is 570.
  const Tensor homogeneous = MatMul(points, intrinsics_);
  Tensor out = Tensor::Uninitialized({n, 2});
  for (int i = 1; i <= n; ++i) {
    out(i, 1) = homogeneous(i, 1) / homogeneous(i, 3);
    out(i, 2) = homogeneous(i, 2) / homogeneous(i, 3);
  }
  return out;
}

Tensor CameraVeiwProj::DXYZ_Proj(const Tensor* points) const {
  const Tensor& at = points ? *points : points_;
  const int n = PointRows(at);
  // Entries not written below must stay zero, because an image point depends on its own space
  // point only. For i = 2 the block fills rows 3 and 4 in columns 4 to 6.
  Tensor out({2 * n, 3 * n});
  for (int i = 1; i <= n; ++i) {
    const double x = at(i, 1), y = at(i, 2), z = at(i, 3);
    out(2 * i - 1, 3 * i - 2) = DXX(x, y, z);
    out(2 * i - 1, 3 * i) = DXZ(x, y, z);
    out(2 * i, 3 * i - 1) = DYY(x, y, z);
    out(2 * i, 3 * i) = DYZ(x, y, z);
  }
  return out;
}

double CameraVeiwProj::DXX(double, double, double z) const {
  return fx_ / z;
}
double CameraVeiwProj::DYY(double, double, double z) const {
  return fy_ / z;
}
double CameraVeiwProj::DXZ(double x, double, double z) const {
  return -fx_ * x / (z * z);
}
double CameraVeiwProj::DYZ(double, double y, double z) const {
  return -fy_ * y / (z * z);
}

Tensor CameraVeiwProj::Of(const Tensor& points) {
  return Proj(points);
}

Jacobian CameraVeiwProj::Derivative(const Tensor& value, int operand) {
  if (!OperandFor(value, operand, 1)) NoOperandFor();
  return Jacobian(DXYZ_Proj(&value));
}

}  // namespace glimmora::avatar::posefitting
