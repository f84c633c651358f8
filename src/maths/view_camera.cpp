/*
 * Derives a view's pinhole camera, from which the half extents and then the projection follow, so
 * all three agree.
 */
#include "maths/view_camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace glimmora::maths {

ViewIntrinsics IntrinsicsOfView(const vector2& size) {
  const bool sized = size.x > 0.0f && size.y > 0.0f;
  const double w = sized ? size.x : 1.0, h = sized ? size.y : 1.0;
  const double focal = std::max(w, h);
  return {focal, focal, w / 2, h / 2};
}

vector2 HalfViewAtUnitDepth(const vector2& size) {
  const ViewIntrinsics k = IntrinsicsOfView(size);
  // A 1920 x 1080 view has focal length 1920, giving 960 / 1920 = 0.5 and 540 / 1920 = 0.28125.
  return {static_cast<float>(k.cx / k.fx), static_cast<float>(k.cy / k.fy)};
}

Matrix44 ViewProjection(const vector2& size, float nearPlane, float farPlane) {
  const vector2 half = HalfViewAtUnitDepth(size);
  // glm::frustum takes its extents on the near plane, hence the scaling from unit depth.
  return glm::frustum(-half.x * nearPlane, half.x * nearPlane, -half.y * nearPlane, half.y * nearPlane,
                      nearPlane, farPlane);
}

}  // namespace glimmora::maths
