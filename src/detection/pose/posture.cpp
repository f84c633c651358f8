/*
 * Casts the pick ray by taking the screen point back through the inverse view-projection at depths
 * -1 and 1; both results need their division by w before their difference is a direction.
 */
#include "detection/pose/posture.h"

namespace glimmora::detection {

CameraRay ViewProjCamera::PickRay(const maths::vector2& point) const {
  const maths::Matrix44 inverse = glm::inverse(viewProj_);
  maths::vector4 nearPoint = inverse * maths::vector4(point, -1.0f, 1.0f);
  maths::vector4 farPoint = inverse * maths::vector4(point, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {maths::vector3(nearPoint), glm::normalize(maths::vector3(farPoint - nearPoint))};
}

}  // namespace glimmora::detection
