#include "facelift/per_type_frame.h"

#include <algorithm>

namespace glimmora::facelift {

std::size_t ReshapeFaces(const detection::FaceList& faces, std::size_t maxFaces, const DrawFace& draw) {
  const std::size_t faceNum = std::min(maxFaces, faces.size());
  std::size_t drawn = 0;
  for (std::size_t k = 0; k < faceNum; ++k) {
    if (!faces[k] || faces[k]->GetKeypointArray().size() < kLandmarkCount) break;
    detection::faceinfo& record = *faces[k];
    const DovraPoints points = BuildDovraPoints(record.GetKeypointArray(), record.GetExtraKeypointArray(),
                                                record.GetForeheadLandmark());
    const SplitPoints split = SplitWarped(draw(k, points, record.GetRotation()));
    if (split.landmarks.size() == kLandmarkCount) record.UpdateKeypoints(split.landmarks);
    if (split.extra.size() == kExtraCount) record.UpdateExtraKeypoints(split.extra);
    if (split.forehead.size() == kForeheadCount) record.UpdateForeheadKeypoints(split.forehead);
    ++drawn;
  }
  return drawn;
}

bool EditorPointsFromPixels(LandmarkList& keypoints, maths::vector2 size) {
  const float halfWidth = size.x / 2.0f, halfHeight = size.y / 2.0f;
  if (keypoints.size() < kLandmarkCount || halfWidth == 0.0f || halfHeight == 0.0f) return false;
  for (Point& p : keypoints) p = Point((p.x - halfWidth) / halfWidth, (halfHeight - p.y) / halfHeight);
  return true;
}

}  // namespace glimmora::facelift
