#pragma once
// Projection in the module's camera space (see pnp_types.h): a camera-space point (X, Y, Z) with
// Z < 0 is seen at the pixel u = cx + fx*X/(-Z), v = cy - fy*Y/(-Z).
//
// The solvers work in the vision frame, where the camera looks down +z with y down (u = cx + fx*x/z,
// v = cy + fy*y/z). The two frames differ by a half turn about x, S = diag(1, -1, -1); a vision-frame
// pose (Rv, tv) is the camera-space pose (S*Rv, S*tv).
#include <optional>

#include "platform/pnp/pnp_types.h"

namespace glimmora::pnp {

// A pose in the vision frame: model point P is at rotation*P + translation, in front when z > 0.
struct VisionPose {
  Eigen::Matrix3d rotation = Eigen::Matrix3d::Identity();
  Eigen::Vector3d translation = Eigen::Vector3d::Zero();
};

// The pixel at which a camera-space point is seen; nothing for a point on or behind the camera plane.
std::optional<Point2> ProjectToPixels(const Intrinsics& intrinsics, const Point3& cameraPoint);
// The pixel at which the model point is seen under the pose; nothing when it lies behind the camera.
std::optional<Point2> ProjectModelPoint(const Intrinsics& intrinsics, const CameraPose& pose,
                                        const Point3& modelPoint);

// Frame changes between camera space and the vision frame.
Eigen::Matrix3d VisionFromCamera(const Eigen::Matrix3d& cameraRotation);
CameraPose ToCameraPose(const VisionPose& pose);

}  // namespace glimmora::pnp
