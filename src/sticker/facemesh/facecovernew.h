#pragma once
// facecovernew: the face mesh of makeup overlays over the detector's 240 keypoints. 240 vertices
// (FaceMesh): the 182 detail points of the face record (0-181), two eye rings of 22 points each
// (182-203 around landmark 104, 204-225 around landmark 105) and the 14 head-model points of
// facePtAddDetailXY (226-239). Eye-ring point i lies on the ray from its eye's landmark through the
// eye-contour detail point (48 + i, or 70 + i), 1.25 times as far, so the mesh covers a band around
// each eye beyond its contour.
//
// Its index list is `makeupindicesstream`: the triangles of faceTriangles2 (from 1), all of them in
// order. It has no `indicesstream`; the triangulated node tells the two meshes apart by that.
//
// A frame whose face record lacks any detail point (the extra keypoints are missing, as in the
// stand-by face) logs "Can't get 240 keypoints!" and keeps the positions of the last complete frame.
#include <memory>
#include <vector>

#include "sticker/facemesh/face_mesh.h"

namespace glimmora::sticker {

class facecovernew : public FaceMesh {
 public:
  static constexpr std::size_t kEyeRingPoints = 22;
  static constexpr double kEyeRingScale = 1.25;
  static constexpr std::size_t kPositions = 226;  // detail points and eye rings

  explicit facecovernew(std::shared_ptr<render::CameraNode> maincamera);

  void Process() override;
  // The 226 positions and the depth list (always empty).
  const std::vector<maths::vector2>& GetFaceCoods2() const { return mDetailFaceCoords; }
  const std::vector<float>& GetFaceDepths2() const { return ptZ; }

  tamrixcore::IndicesStreamPtr makeupindicesstream;
  std::vector<maths::vector2> mDetailFaceCoords;
  std::vector<maths::vector2> mOriginalFaceCoords;  // the frame's landmarks (104 and 105 are used)
  std::vector<float> ptZ;

 private:
  void InitIndexStream2();
  void InitVertexStream2();
  bool _CaculateCoords2();
  void _ChangeVertex2();
};

}  // namespace glimmora::sticker
