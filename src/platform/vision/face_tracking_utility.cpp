/*
 * Finds, for each of the first three faces, the image point at a relative place in the box around
 * its outline, asking the segmentation component for the landmarks on each call.
 */
#include "platform/vision/face_tracking_utility.h"

#include "value/table.h"

namespace glimmora::vision {

value::Value FaceTrackingUtility::GetTrackingPoint(const GPUSegmentComponent* segment, maths::vector2 uv) {
  if (!segment) return {};
  value::TablePtr faces = value::Table::Make();
  for (std::int64_t face = 1; face <= kMaxFaces; ++face) {
    const std::optional<std::vector<maths::vector2>> landmarks = segment->Landmarks(face);
    if (!landmarks) continue;
    maths::vector2 low = (*landmarks)[0], high = low;
    for (int n = 0; n <= 42; ++n)
      low = glm::min(low, (*landmarks)[n]), high = glm::max(high, (*landmarks)[n]);
    // Uv is not limited to the box: from 100 to 300, 0.5 gives 200 and 1.5 gives 400.
    const maths::vector2 point = low + (high - low) * uv;
    faces->rawset(value::Int(face),
                  value::Value(value::Table::List({value::Num(point.x), value::Num(point.y)})));
  }
  return value::Value(faces);
}

}  // namespace glimmora::vision
