#pragma once
// EPnP: the pose of n >= 4 model points from their pixels in closed form. Every model point is a
// weighted sum of four control points (its barycentric weights); the pixels give a linear system in
// the control points' camera coordinates whose solution lies in the span of the four smallest
// eigenvectors of M^T*M; the distances between control points, which the pose keeps, fix the weights
// of that span. One hypothesis per span size (1 to 4), each polished by Gauss-Newton on the
// distances; the one that reprojects best is returned, all in the vision frame (camera_space.h).
#include <array>
#include <optional>

#include "platform/pnp/camera_space.h"

namespace glimmora::pnp {

// The model side of EPnP, made once per set of model points.
struct EpnpModel {
  Points3 points;
  std::array<Point3, 4> controlPoints;  // the centroid, then one along each principal axis
  Eigen::MatrixX4d weights;             // row i: the barycentric weights of model point i
};

// Nothing for fewer than four points or points that do not span three dimensions (coincident,
// collinear or coplanar).
std::optional<EpnpModel> MakeEpnpModel(const Points3& points);

// The pose whose reprojection of the model best matches the pixels (one per model point), or nothing
// when no hypothesis puts the model in front of the camera.
std::optional<VisionPose> SolveEpnp(const EpnpModel& model, const Intrinsics& intrinsics,
                                    const Points2& pixels);

}  // namespace glimmora::pnp
