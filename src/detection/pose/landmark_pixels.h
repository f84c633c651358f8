#pragma once
// Helpers of the landmark-based estimators: landmarks in pixels of the render view, the solvers'
// results as postures, and the error line of a face that gets no posture.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "detection/pose/posture.h"
#include "platform/pnp/pnp_types.h"

namespace glimmora::detection {

// A relative point in pixels of a w x h view: (w*(x*0.5+0.5), h*(0.5-y*0.5)).
maths::vector2 ToViewPixels(const maths::vector2& relative, const FrameSize& view);

// The landmarks `ids` of the face in view pixels, in that order; nothing, with the reason, when the
// view has no size or the face lacks one of them.
std::optional<pnp::Points2> LandmarkPixels(const faceinfo& face, std::span<const int> ids,
                                           const FrameSize& view, std::string& reason);

Posture ToPosture(const pnp::CameraPose& pose);
double Radians(double degrees);

// Logs "<estimator>: no posture for face <index>: <reason>".
void LogNoPosture(std::string_view estimator, size_t index, std::string_view reason);

}  // namespace glimmora::detection
