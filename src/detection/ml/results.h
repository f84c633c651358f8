#pragma once
// What the ML shells and the detectors answer: points with their confidences, a mask texture with
// the hair boxes. An absent part is "nothing" (no result yet, or none in this run).
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/mlservice/service_feed.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::detection {

using mlservice::Confidences;
using mlservice::Points;

// Points (relative, or the gesture array as the service gives it) and their confidences.
struct KeypointAnswer {
  std::optional<Points> points;
  std::optional<Confidences> confidences;
};

// The iris detector's points: 40 a person, in the order of the faces, the first 20 for the eye called
// left and the next 20 for the right.
inline constexpr std::size_t kIrisPointsPerPerson = 40;
inline constexpr std::size_t kIrisPointsPerEye = 20;

// A hair box (xmin, ymin, xmax, ymax) in relative coordinates of the mask.
using Box = maths::vector4;
using BoxList = std::vector<Box>;

// A mask texture, and for the hair its box list (absent when the last run gave no boxes).
struct MaskAnswer {
  tamrixcore::TexturePtr texture;
  std::optional<BoxList> boxes;
};

}  // namespace glimmora::detection
