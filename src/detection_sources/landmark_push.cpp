/*
 * Converts the faces' relative points to flat pixel lists and hands them to the host's AI bridge,
 * landmarks whatever their number, extra points only when each face has its full set.
 */
#include "detection_sources/landmark_push.h"

#include <algorithm>

#include "detection_sources/detection_names.h"
#include "platform/host/dovrapp.h"

namespace glimmora::detection_sources {
namespace {
constexpr std::size_t kExtraLandmarks = 134;
}  // namespace

void AppendPixels(NumberList& list, const faceinfo& face, const faceinfo::Points& points) {
  for (const maths::vector2& point : points) {
    const maths::vector2 pixel = face.toAbsoluteCoordinates(point);
    list.push_back(pixel.x);
    list.push_back(pixel.y);
  }
}

NumberList LandmarkPixels(const FaceList& faces) {
  NumberList list;
  // Null faces are skipped without a gap, so the faces after one move up in the list.
  for (const auto& face : faces)
    if (face) AppendPixels(list, *face, face->Keypoint);
  return list;
}

void PushLandmarkPixels(runtime::Runtime& runtime, const FaceList& faces) {
  host::AI* ai = runtime.Get<host::BridgeModule>().RequireAI();
  if (ai && ai->Offers(host::AIOperation::PushNewFaceLandMark))
    ai->PushNewFaceLandMark(LandmarkPixels(faces));
}

void PushExtraLandmarkPixels(runtime::Runtime& runtime, const FaceList& faces) {
  // One null or incomplete face holds back the whole list, which also lets the loop below
  // dereference each face unchecked. With no faces the test holds and an empty list is sent.
  const bool whole = std::all_of(faces.begin(), faces.end(), [](const auto& face) {
    return face && face->ExtraKeypoint.size() == kExtraLandmarks;
  });
  if (!whole) return;
  NumberList list;
  for (const auto& face : faces) AppendPixels(list, *face, face->ExtraKeypoint);
  host::AI* ai = runtime.Get<host::BridgeModule>().RequireAI();
  if (ai && ai->Offers(host::AIOperation::PushNewFaceAdavanceLandmark)) ai->PushNewFaceAdavanceLandmark(list);
}

}  // namespace glimmora::detection_sources
