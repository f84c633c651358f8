/*
 * Runs one face-lift frame for a per-type driver. The slots are hidden first, then the faces are
 * drawn and their warped points written into the shared face records; only after that is the
 * source told to send them and the drawn slots chained. The draw callback supplies the warp, so
 * this code holds the order of the steps and the size checks. The last function stands apart and
 * converts editor points.
 */
#include "facelift/per_type_frame.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "detection_sources/videodecet.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"

namespace glimmora::facelift {

std::size_t ReshapeFaces(const detection::FaceList& faces, std::size_t maxFaces, const DrawFace& draw) {
  const std::size_t faceNum = std::min(maxFaces, faces.size());
  std::size_t drawn = 0;
  for (std::size_t k = 0; k < faceNum; ++k) {
    // Ends the loop instead of skipping the face, so the drawn faces are positions 0 to drawn - 1
    // and the count alone describes them to Chain. A list of full, short, full answers 1.
    if (!faces[k] || faces[k]->GetKeypointArray().size() < kLandmarkCount) break;
    detection::faceinfo& record = *faces[k];
    const DovraPoints points = BuildDovraPoints(record.GetKeypointArray(), record.GetExtraKeypointArray(),
                                                record.GetForeheadLandmark());
    const SplitPoints split = SplitWarped(draw(k, points, record.GetRotation()));
    // Each part is checked by itself: one of another length leaves that part of the record as it
    // was.
    if (split.landmarks.size() == kLandmarkCount) record.UpdateKeypoints(split.landmarks);
    if (split.extra.size() == kExtraCount) record.UpdateExtraKeypoints(split.extra);
    if (split.forehead.size() == kForeheadCount) record.UpdateForeheadKeypoints(split.forehead);
    ++drawn;
  }
  return drawn;
}

void DrawPerTypeFrame(FaceChain& chain, const PerTypeLayer& layer, bool on,
                      detection_sources::basevideodetect& source, std::size_t maxFaces,
                      const DrawFace& draw) {
  constexpr std::string_view kLayer = "FaceLift";
  const std::shared_ptr<render::CameraNode> current = layer.queue.GetCamera(kLayer);
  chain.HideAll(current ? current->GetSequence() : layer.fallbackSequence);
  const std::size_t drawn = on ? ReshapeFaces(detection::FaceList(source.GetFaces()), maxFaces, draw) : 0;
  if (drawn == 0) {
    chain.mainquadnode->SetShow(false);
    return;
  }
  source.PushNewFaceLandMark();
  if (layer.sendExtra) source.PushNewFaceAdavanceLandmark();
  chain.Chain(drawn, layer.queue.GetLinkedTexture(kLayer), layer.diffuseSlot);
}

bool EditorPointsFromPixels(LandmarkList& keypoints, maths::vector2 size) {
  const float halfWidth = size.x / 2.0f, halfHeight = size.y / 2.0f;
  if (keypoints.size() < kLandmarkCount || halfWidth == 0.0f || halfHeight == 0.0f) return false;
  // For a 200 x 100 image the halves are 100 and 50, so pixel (150, 25) becomes (0.5, 0.5) and (0,
  // 0) becomes (-1, 1).
  for (Point& p : keypoints) p = Point((p.x - halfWidth) / halfWidth, (halfHeight - p.y) / halfHeight);
  return true;
}

}  // namespace glimmora::facelift
