/*
 * Assembles the index list of the landmark mesh and computes its positions for each frame. The
 * constructor and Process share one extrapolation routine, so template coordinates and live
 * positions follow the same rule. mOriginalFaceCoords holds the landmarks with the extrapolated
 * points behind them, and Process refreshes it before writing it to the stream.
 */
#include "sticker/facemesh/facecoverpri.h"

#include <algorithm>

#include "sticker/template/facedefined.h"

namespace glimmora::sticker {
namespace {
using namespace tamrixcore;
namespace fd = facedefined;

// Both bounds belong to the band and are vertex indices counted from 0.
constexpr std::int64_t kFirstExtrapolated = fd::facePointCount;
constexpr std::int64_t kLastExtrapolated = fd::facePointCount + fd::facePointInterCount - 1;

// Whole triangles of a list, shifted by `base` (1 for lists counted from 1), at most `limit` numbers.
void AppendTriangles(std::vector<std::uint32_t>& out, std::span<const std::int64_t> list, std::int64_t base,
                     std::size_t limit, bool skipBand) {
  // The limit is cut to the list's length before rounding, so a short list is not read past its
  // end: limit 10 with 8 numbers uses 6.
  const std::size_t whole = std::min(limit, list.size()) / 3 * 3;
  for (std::size_t i = 0; i < whole; i += 3) {
    // The shift comes before the band test, which works on indices from 0. In a list counted from
    // 1, 107 becomes 106 and lies in the band, while 106 becomes 105 and does not.
    const std::int64_t a = list[i] - base, b = list[i + 1] - base, c = list[i + 2] - base;
    const auto inBand = [](std::int64_t v) { return v >= kFirstExtrapolated && v <= kLastExtrapolated; };
    if (skipBand && (inBand(a) || inBand(b) || inBand(c))) continue;
    out.insert(out.end(),
               {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(c)});
  }
}

}  // namespace

std::vector<std::uint32_t> SharedFaceMeshIndices() {
  const fd::FaceTemplate& t = fd::Template();
  std::vector<std::uint32_t> indices;
  indices.reserve(fd::faceTriIndexCount + t.faceIndexAdd.size() + t.faceEyesTriangles.size());
  AppendTriangles(indices, t.faceIndexAdd, 0, t.faceIndexAdd.size(), false);
  AppendTriangles(indices, t.faceTriangles, 1, fd::faceTriIndexCount, true);
  // These corners already count from 0, so they are inserted directly and not shifted.
  indices.insert(indices.end(), {33, 64, 34, 41, 71, 42});  // the outer ends of the brows
  AppendTriangles(indices, t.faceEyesTriangles, 1, t.faceEyesTriangles.size(), false);
  return indices;
}

void Extrapolate(std::span<const maths::vector2> landmarks, std::span<maths::vector2> out) {
  // A shorter out receives just the first rules. The landmarks are indexed without a check, so the
  // caller must supply every point the rules name. With a = (2, 4), b = (2, 3) and f = 0.5 the
  // result is (2, 4.5).
  for (std::size_t i = 0; i < fd::kExtrapolations.size() && i < out.size(); ++i) {
    const fd::Extrapolation& rule = fd::kExtrapolations[i];
    const maths::vector2 a = landmarks[static_cast<std::size_t>(rule.a)];
    const maths::vector2 b = landmarks[static_cast<std::size_t>(rule.b)];
    out[i] = a + (a - b) * static_cast<float>(rule.f);
  }
}

std::vector<maths::vector2> ExtrapolatedPoints(std::span<const maths::vector2> landmarks) {
  std::vector<maths::vector2> points(fd::kExtrapolations.size());
  Extrapolate(landmarks, points);
  return points;
}

facecoverpri::facecoverpri(std::shared_ptr<render::CameraNode> camera)
    : FaceMesh(std::move(camera), fd::Template().facePtAddXY, fd::Template().facePtAddZ,
               fd::facePointCountExtend),
      indicesstream(std::make_shared<IndicesStream>(IT_UINT16)) {
  mOriginalFaceCoords.assign(kPositions, maths::vector2(0.0f));
  InitIndexStream();
  InitVertexStream();
}

void facecoverpri::InitIndexStream() {
  std::vector<std::uint32_t> indices = SharedFaceMeshIndices();
  indicesstream->ReserveBuffer(indices.size());
  indicesstream->SetIndices(std::move(indices));
}

void facecoverpri::InitVertexStream() {
  std::vector<maths::vector2> points =
      OffsetTemplatePoints(fd::Template().faceTexPoints, 0, fd::facePointCount);
  // The order, landmarks and then extrapolated points, must match mOriginalFaceCoords, or vertices
  // would pair a position with another point's template coordinate.
  const std::vector<maths::vector2> extra = ExtrapolatedPoints(points);
  points.insert(points.end(), extra.begin(), extra.end());
  InitVertices(points);
}

void facecoverpri::Process() {
  _CaculatePrj();
  _CaculateCoords();
  _ChangeVertex();
}

void facecoverpri::_CaculateCoords() {
  // Process still writes the stream after this return, so the head-model points follow the current
  // pose even while the face positions stand still.
  if (!face || face->Keypoint.size() < static_cast<std::size_t>(fd::facePointCount)) return;
  std::copy_n(face->Keypoint.begin(), fd::facePointCount, mOriginalFaceCoords.begin());
  // Input and output are separate parts of one array, the first 106 elements and the 10 after
  // them, so no rule reads a point just written.
  const std::span<maths::vector2> all(mOriginalFaceCoords);
  Extrapolate(all.first(fd::facePointCount), all.subspan(fd::facePointCount));
}

void facecoverpri::_ChangeVertex() {
  WritePositions(mOriginalFaceCoords);
}

}  // namespace glimmora::sticker
