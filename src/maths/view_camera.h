#pragma once
// The pinhole camera of a render view, the one definition that the engine's real-camera projection
// and the head-pose solvers share: for a view of w x h pixels the focal length is max(w, h) pixels on
// both axes and the principal point is the view's centre. A head pose solved from a face's pixels is
// thus drawn back onto those pixels, at the size the face has on them.
//
// Pixels have their origin at the view's top-left corner with y down; camera space looks down -z
// with y up: a camera-space point (X, Y, Z) is seen at u = cx + fx X / -Z, v = cy - fy Y / -Z.
#include "maths/maths.h"

namespace glimmora::maths {

struct ViewIntrinsics {
  double fx = 1, fy = 1, cx = 0.5, cy = 0.5;
};

// The intrinsics of a view of that size; a view without a positive size counts as 1 x 1.
ViewIntrinsics IntrinsicsOfView(const vector2& size);

// Half the view's width and height at one unit in front of the camera: (cx / fx, cy / fy).
vector2 HalfViewAtUnitDepth(const vector2& size);

// The camera's perspective projection into clip space (x, y and z in -1..1 after the division by w)
// between the near and far planes (both positive, far beyond near).
Matrix44 ViewProjection(const vector2& size, float nearPlane, float farPlane);

}  // namespace glimmora::maths
