/*
 * Projects camera-space points to pixels and carries poses between the vision frame and camera
 * space by negating their y and z rows.
 */
#include "platform/pnp/camera_space.h"

#include <cmath>

namespace glimmora::pnp {
namespace {

// The half turn about x between camera space and the vision frame (its own inverse).
Eigen::Matrix3d Flip() {
  return Eigen::Vector3d(1.0, -1.0, -1.0).asDiagonal();
}

}  // namespace

// Default intrinsics have zero focal lengths and fail here, so the same test also catches
// intrinsics that were not set.
bool Intrinsics::isValid() const {
  return std::isfinite(fx) && std::isfinite(fy) && std::isfinite(cx) && std::isfinite(cy) && fx > 0.0 &&
         fy > 0.0;
}

std::optional<Point2> ProjectToPixels(const Intrinsics& intrinsics, const Point3& cameraPoint) {
  const double depth = -cameraPoint.z();
  // The negated comparison also refuses a NaN depth, which a plain depth <= 0 would let through.
  if (!(depth > 0.0)) return std::nullopt;
  // With fx = fy = 1000, cx = 640 and cy = 360, the point (0.1, 0.2, -2) has depth 2 and lands at
  // (690, 260).
  return Point2(intrinsics.cx + intrinsics.fx * cameraPoint.x() / depth,
                intrinsics.cy - intrinsics.fy * cameraPoint.y() / depth);
}

std::optional<Point2> ProjectModelPoint(const Intrinsics& intrinsics, const CameraPose& pose,
                                        const Point3& modelPoint) {
  return ProjectToPixels(intrinsics, pose.rotation * modelPoint + pose.position);
}

Eigen::Matrix3d VisionFromCamera(const Eigen::Matrix3d& cameraRotation) {
  return Flip() * cameraRotation;
}

CameraPose ToCameraPose(const VisionPose& pose) {
  CameraPose out;
  out.position = Flip() * pose.translation;
  // Flip has determinant 1, so the product is still a rotation and has a quaternion; normalizing
  // takes off rounding error.
  out.rotation = Eigen::Quaterniond(Flip() * pose.rotation).normalized();
  return out;
}

}  // namespace glimmora::pnp
