#pragma once
// facecoverpri: the shared face mesh of one face-overlay manager, over the 106 landmarks. 124
// vertices (FaceMesh): the landmarks (0-105), 10 points extrapolated above the brows (106-115) and
// the 8 head-model points of facePtAddXY (116-123).
//
// The index list (16-bit), built once, in this order: the triangles of faceIndexAdd (from 0); the
// first faceTriIndexCount / 3 triangles of faceTriangles (from 1) that have no corner among vertices
// 106-115 (139 of 173: the band above the brows is left out); the two brow-end triangles that close
// the gap the band leaves; the triangles of faceEyesTriangles (from 1). A list's trailing numbers
// that make no whole triangle are not used.
//
// Per frame the landmarks of the face record are copied (a record with fewer than 106 keeps the
// previous positions) and the extrapolated points recomputed from them by the template's rule
// table: p(a) + (p(a) - p(b)) * f, an affine combination, so an affine image of the template's
// landmarks gives the same affine image of its extrapolated points.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sticker/facemesh/face_mesh.h"

namespace glimmora::sticker {

class facecoverpri : public FaceMesh {
 public:
  static constexpr std::size_t kPositions = 116;  // landmarks and extrapolated points

  explicit facecoverpri(std::shared_ptr<render::CameraNode> maincamera);

  void Process() override;
  // The 116 positions and the landmark depth list (always empty).
  const std::vector<maths::vector2>& GetFaceCoods() const { return mOriginalFaceCoords; }
  const std::vector<float>& GetFaceDepths() const { return ptZ; }

  tamrixcore::IndicesStreamPtr indicesstream;
  std::vector<maths::vector2> mOriginalFaceCoords;
  std::vector<float> ptZ;

 private:
  void InitIndexStream();
  void InitVertexStream();
  void _CaculateCoords();
  void _ChangeVertex();
};

// The index list of the shared face mesh, as built at creation.
std::vector<std::uint32_t> SharedFaceMeshIndices();
// The extrapolated points of 106 landmarks (numbered from 0), written into `out` (10 points).
void Extrapolate(std::span<const maths::vector2> landmarks, std::span<maths::vector2> out);
std::vector<maths::vector2> ExtrapolatedPoints(std::span<const maths::vector2> landmarks);

}  // namespace glimmora::sticker
