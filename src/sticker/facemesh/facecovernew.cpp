/*
 * Turns one frame's face record into the 226 face positions of the mesh and passes them to the
 * shared vertex stream. The constructor builds the index list and the template coordinates once;
 * Process then runs per frame in a fixed order, since the final write needs both the projection
 * and the positions. mDetailFaceCoords carries the positions between those steps and keeps its
 * contents when a record is refused.
 */
#include "sticker/facemesh/facecovernew.h"

#include <algorithm>

#include "core/logging.h"
#include "sticker/template/facedefined.h"

namespace glimmora::sticker {
namespace {
using namespace tamrixcore;
namespace fd = facedefined;

constexpr std::size_t kVertices = 240;
// Contours index the detail points and centres index the landmarks, both from 0. At 22 points each
// the contours are 48 to 69 and 70 to 91, so they adjoin without overlapping.
constexpr std::size_t kFirstEyeContour = 48, kSecondEyeContour = 70;
constexpr std::size_t kFirstEyeCentre = 104, kSecondEyeCentre = 105;

}  // namespace

facecovernew::facecovernew(std::shared_ptr<render::CameraNode> camera)
    : FaceMesh(std::move(camera), fd::Template().facePtAddDetailXY, fd::Template().facePtAddDetailZ,
               kVertices),
      makeupindicesstream(std::make_shared<IndicesStream>(IT_UINT16)) {
  // Both arrays get their full size here because the per-frame code overwrites elements and never
  // grows them.
  mDetailFaceCoords.assign(kPositions, maths::vector2(0.0f));
  mOriginalFaceCoords.assign(static_cast<std::size_t>(fd::facePointCount), maths::vector2(0.0f));
  InitIndexStream2();
  InitVertexStream2();
}

void facecovernew::InitIndexStream2() {
  const std::span<const std::int64_t> triangles = fd::Template().faceTriangles2;
  std::vector<std::uint32_t> indices;
  indices.reserve(triangles.size());
  // Rounds down to whole triangles: 8 numbers give 8 / 3 * 3 = 6.
  const std::size_t whole = triangles.size() / 3 * 3;
  for (std::size_t i = 0; i < whole; ++i) indices.push_back(static_cast<std::uint32_t>(triangles[i] - 1));
  makeupindicesstream->ReserveBuffer(triangles.size());
  makeupindicesstream->SetIndices(std::move(indices));
}

void facecovernew::InitVertexStream2() {
  InitVertices(OffsetTemplatePoints(fd::Template().faceTexPointsExt2, 0, kPositions));
}

void facecovernew::Process() {
  _CaculatePrj();
  _CaculateCoords2();  // without the extra keypoints the positions stay as they were
  _ChangeVertex2();
}

bool facecovernew::_CaculateCoords2() {
  if (!face) return false;
  const std::vector<std::optional<maths::vector2>>& detail = face->GetDetailpointArray();
  // Nothing is written before this test passes, so a refused record cannot leave a mix of two
  // frames.
  const bool complete =
      detail.size() >= static_cast<std::size_t>(fd::faceDetailPointCount) &&
      std::all_of(detail.begin(), detail.end(), [](const auto& p) { return p.has_value(); }) &&
      face->Keypoint.size() >= static_cast<std::size_t>(fd::facePointCount);
  if (!complete) {
    core::LOG("Can't get 240 keypoints!");
    return false;
  }
  std::copy_n(face->Keypoint.begin(), fd::facePointCount, mOriginalFaceCoords.begin());
  for (std::size_t i = 0; i < static_cast<std::size_t>(fd::faceDetailPointCount); ++i)
    mDetailFaceCoords[i] = *detail[i];
  // Worked example: centre (0, 0) and contour point (0.4, 0.2) give the ring point (0.5, 0.25).
  const auto ring = [&](std::size_t centre, std::size_t contour, std::size_t into) {
    const maths::vector2 c = mOriginalFaceCoords[centre];
    for (std::size_t i = 0; i < kEyeRingPoints; ++i)
      mDetailFaceCoords[into + i] = c + (*detail[contour + i] - c) * static_cast<float>(kEyeRingScale);
  };
  ring(kFirstEyeCentre, kFirstEyeContour, static_cast<std::size_t>(fd::faceDetailPointCount));
  // The second ring starts at 182 + 22 = 204 and ends at 225, the last position.
  ring(kSecondEyeCentre, kSecondEyeContour,
       static_cast<std::size_t>(fd::faceDetailPointCount) + kEyeRingPoints);
  return true;
}

void facecovernew::_ChangeVertex2() {
  WritePositions(mDetailFaceCoords);
}

}  // namespace glimmora::sticker
