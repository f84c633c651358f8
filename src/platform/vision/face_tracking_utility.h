#pragma once
// FaceTrackingUtility: where a point given relative to a face lies in the detection image.
#include <cstdint>

#include "maths/maths.h"
#include "platform/vision/segment_components.h"
#include "value/value.h"

namespace glimmora::vision {

class FaceTrackingUtility {
 public:
  // Per detected face f (1 to 3, the key f; head id + 1), {x, y}: the point at uv (0 to 1 each, from
  // the top-left corner) of the box around f's outline (landmarks 0-42), detection pixels. Faces not
  // detected have no entry; nothing without a component.
  static value::Value GetTrackingPoint(const GPUSegmentComponent* segment, maths::vector2 uv);
  static constexpr std::int64_t kMaxFaces = 3;
};

}  // namespace glimmora::vision
