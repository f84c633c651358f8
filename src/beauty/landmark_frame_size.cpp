/*
 * Picks the pixel frame that landmarks are measured in: the size held by the first face record if
 * it is usable, otherwise the detector registry's texture size, otherwise no value.
 */
#include "beauty/landmark_frame_size.h"

#include "detection/segment/faceseg.h"
#include "detection_sources/videodecet.h"

namespace glimmora::beauty {

std::optional<maths::vector2> LandmarkFrameSize(runtime::Runtime& runtime) {
  const detection::FaceList& faces = runtime.Get<detection_sources::videodecet>().Source().GetFaces();
  if (!faces.empty() && faces.front()) {
    // Both sides must be above zero, so a record of 0 by 720 falls through to the registry instead
    // of giving callers a zero divisor.
    const maths::vector2 size = faces.front()->GetFrameSize();
    if (size.x > 0.0f && size.y > 0.0f) return size;
  }
  const auto [w, h] = runtime.Get<detection::faceseg>().GetTexSize();
  if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
  return maths::vector2(static_cast<float>(*w), static_cast<float>(*h));
}

}  // namespace glimmora::beauty
