#pragma once
// The rotation and translation that carry one point set onto another with the least squared distance
// (the SVD solution of the absolute-orientation problem). Scale is not fitted.
#include "platform/pnp/camera_space.h"

namespace glimmora::pnp {

// `from` and `to` correspond one to one and hold at least three points.
VisionPose AlignRigidly(const Points3& from, const Points3& to);

}  // namespace glimmora::pnp
