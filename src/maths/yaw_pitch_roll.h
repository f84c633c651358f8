#pragma once
// YawPitchRoll: the rotation of yaw about y, pitch about x and roll about z, in radians, applied roll
// first (q = yaw * pitch * roll).
#include "maths/maths.h"

namespace glimmora::maths {

inline Quaternion YawPitchRoll(float yaw, float pitch, float roll) {
  return glm::angleAxis(yaw, vector3(0.0f, 1.0f, 0.0f)) * glm::angleAxis(pitch, vector3(1.0f, 0.0f, 0.0f)) *
         glm::angleAxis(roll, vector3(0.0f, 0.0f, 1.0f));
}

}  // namespace glimmora::maths
