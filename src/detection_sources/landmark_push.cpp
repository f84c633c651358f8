#include "detection_sources/landmark_push.h"

#include "detection_sources/detection_names.h"
#include "platform/host/dovrapp.h"

namespace glimmora::detection_sources {

void AppendPixels(NumberList& list, const faceinfo& face, const faceinfo::Points& points) {
  for (const maths::vector2& point : points) {
    const maths::vector2 pixel = face.toAbsoluteCoordinates(point);
    list.push_back(pixel.x);
    list.push_back(pixel.y);
  }
}

NumberList LandmarkPixels(const FaceList& faces) {
  NumberList list;
  for (const auto& face : faces)
    if (face) AppendPixels(list, *face, face->Keypoint);
  return list;
}

void PushLandmarkPixels(runtime::Runtime& runtime, const FaceList& faces) {
  host::AI* ai = runtime.Get<host::BridgeModule>().RequireAI();
  if (ai && ai->Offers(host::AIOperation::PushNewFaceLandMark))
    ai->PushNewFaceLandMark(LandmarkPixels(faces));
}

}  // namespace glimmora::detection_sources
