#pragma once
// TrackedExpression: the blendshape module's record of one tracked frame, handed to its head: every
// weight the expression tracker reports under its name, its gaze and its tongue value.
#include <map>
#include <string>

#include "maths/maths.h"

namespace glimmora::avatar::heads {

struct TrackedExpression {
  std::map<std::string, float, std::less<>> blendshapeWeight;
  maths::vector3 lookAt{0.0f, 0.0f, 1.0f};
  float tongue = 0.0f;
};

}  // namespace glimmora::avatar::heads
