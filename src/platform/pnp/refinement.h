#pragma once
// Reprojection error and its Gauss-Newton minimisation (with Levenberg-Marquardt damping) in the
// vision frame (camera_space.h). Both refinements only ever move to a pose with a smaller error, so a
// result is never worse than its start.
#include "platform/pnp/camera_space.h"

namespace glimmora::pnp {

// Sum of squared pixel distances between the observed points and the model points seen under the
// pose; infinite when a model point lies on or behind the camera plane.
double SquaredReprojectionError(const Intrinsics& intrinsics, const Points3& model, const Points2& observed,
                                const VisionPose& pose);

// Refines rotation and translation together.
VisionPose RefinePose(const Intrinsics& intrinsics, const Points3& model, const Points2& observed,
                      VisionPose pose);
// Refines the translation alone; the rotation stays as given.
VisionPose RefineTranslation(const Intrinsics& intrinsics, const Points3& model, const Points2& observed,
                             VisionPose pose);

}  // namespace glimmora::pnp
