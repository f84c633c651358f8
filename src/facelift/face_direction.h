#pragma once
// The two per-face numbers every warp module's landmark step shares: the face direction and the rate
// by which a turned head fades the warps.
#include "facelift/landmarks.h"

namespace glimmora::facelift {

// The unit vector from the eye centre of landmark 77 to that of landmark 74, its y taken times the
// aspect ratio before the length (so a level head gives (+-1, 0) whatever the aspect ratio). A list
// without both eyes, or with the eyes on one point, gives (1, 0): a level face.
Point FaceDirection(const LandmarkList& keypoints, float aspect_ratio);

// max(0, 1 - |yaw| / falloff), with the yaw of the face record and the fall-off in degrees. A fall-off
// that is not positive fades every turned head out (and a head looking straight on keeps 1).
float SideFaceRate(float yaw, float falloff);

// What the material and the landmark step work with: the strength times the rate.
inline float EffectiveStrength(double coef, float rate) {
  return static_cast<float>(coef) * rate;
}

}  // namespace glimmora::facelift
