/*
 * Builds the substitute face by scaling the template's points to the 0 to 1 range and shifting
 * them by -10.
 */
#include "sticker/entry/stand_by_face.h"

#include "sticker/template/facedefined.h"

namespace glimmora::sticker {

std::shared_ptr<detection::faceinfo> MakeStandByFace(detection::FaceFrameSize& shared) {
  const facedefined::FaceTemplate& face = facedefined::Template();
  const double w = face.cavasSize.width, h = face.cavasSize.height;
  auto standBy = std::make_shared<detection::faceinfo>(detection::FrameSize(float(w), float(h)), shared);
  for (std::int64_t k = 0; k < facedefined::facePointCount; ++k) {
    const facedefined::Point p = facedefined::PointAt(face.faceTexPoints, static_cast<std::size_t>(k));
    // A point at x = w / 2 becomes 0.5 - 10 = -9.5, so points on the canvas land between -10 and
    // -9.
    standBy->Keypoint.emplace_back(float(p.x / w - 10), float(p.y / h - 10));
  }
  standBy->picthrollyaw = maths::vector3(0.0f);
  standBy->rect = maths::vector4(0.0f);
  return standBy;
}

}  // namespace glimmora::sticker
