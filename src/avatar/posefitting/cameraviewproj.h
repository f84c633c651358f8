#pragma once
// CameraVeiwProj: a pinhole camera (focal lengths fx, fy and principal point cx, cy, in pixels) that
// projects N × 3 points in camera space to N × 2 image points, (fx·x/z + cx, fy·y/z + cy): the point
// rows times the transposed intrinsic matrix [[fx, 0, 0], [0, fy, 0], [cx, cy, 1]], the first two
// columns divided by the third. Its derivative (2N) × (3N) holds, for point i, [fx/z, 0, −fx·x/z²] and
// [0, fy/z, −fy·y/z²] in rows 2i − 1, 2i and columns 3i − 2 … 3i.
//
// A point with z = 0 raises a core::Error, and so does a derivative asked about a value that is not
// the operand's.
#include "avatar/posefitting/operator.h"

namespace glimmora::avatar::posefitting {

class CameraVeiwProj : public UnaryOperator {
 public:
  CameraVeiwProj(double fx, double fy, double cx, double cy, Node points);

  // [[fx, 0, 0], [0, fy, 0], [cx, cy, 1]].
  const Tensor& TransposedIntrinsics() const { return intrinsics_; }
  // The projection of N × 3 points; remembers them.
  Tensor Proj(const Tensor& points);
  // The derivative at the points given, or at the points last projected.
  Tensor DXYZ_Proj(const Tensor* points = nullptr) const;
  double DXX(double x, double y, double z) const;
  double DYY(double x, double y, double z) const;
  double DXZ(double x, double y, double z) const;
  double DYZ(double x, double y, double z) const;

  Tensor Of(const Tensor& points) override;
  Jacobian Derivative(const Tensor& value, int operand = 0) override;
  const char* Name() const override { return "CameraVeiwProj"; }

 private:
  double fx_, fy_;
  Tensor intrinsics_;
  Tensor points_;
};

}  // namespace glimmora::avatar::posefitting
