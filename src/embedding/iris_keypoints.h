#pragma once
// Iris keypoints a host hands (include/glimmora/glimmora.h, SetIrisKeypoints): made the answer of the
// runtime's ML service for the iris detector, in pixels of the detection frame, which the detector
// answers from its next run on.
#include <string>

#include "glimmora/glimmora.h"
#include "runtime/runtime.h"

namespace glimmora::embedding {

// Feeds the points, moved from the host's frame size to the detection frame's (the host's own size
// while detection has none), with a confidence of 1 where seen and 0 elsewhere; false, with the
// reason, for a frame without a size, points that are not 40 a person or flags that do not match.
bool HandIrisKeypoints(runtime::Runtime& runtime, const IrisKeypoints& irises, std::string& error);

}  // namespace glimmora::embedding
