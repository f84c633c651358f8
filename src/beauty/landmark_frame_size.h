#pragma once
// The size of the frame the detection source's pixel landmarks refer to: the detection frame size of
// the detector registry (GetTexSize), unless the source's face records say they were made for another
// frame (a recording's landmarks are kept for the frame they were recorded on, whatever its images'
// size). Absent when neither is known. What the behaviours that place meshes from pixel landmarks
// divide by.
#include <optional>

#include "maths/maths.h"
#include "runtime/runtime.h"

namespace glimmora::beauty {

std::optional<maths::vector2> LandmarkFrameSize(runtime::Runtime& runtime);

}  // namespace glimmora::beauty
