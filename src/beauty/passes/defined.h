#pragma once
// defined: the face-mask mesh of skin smoothing (tools/authoring/skinsmooth_mesh.py writes its
// tables). 183 vertices: the first 104 face landmarks, the 23 forehead points (right to left), the
// outer face ring (contour points 1-33 pushed out) and the outer forehead ring. Indices count from 0;
// the texture coordinates (u, v per vertex, in vertex order) place the face and forehead on the
// white end of the mask image and the rings on its black end, so the mask fades out towards them.
#include <string_view>
#include <vector>

namespace glimmora::beauty::defined {

inline constexpr int FACE_LANDMARK_NUM = 104;
inline constexpr int FOREHEAD_LANDMARK_NUM = 23;
inline constexpr int OUTER_FACE_LANDMARK_NUM = 33;
inline constexpr int OUTER_FOREHEAD_LANDMARK_NUM = 23;
inline constexpr int VERTEX_NUM = 183;
static_assert(VERTEX_NUM == FACE_LANDMARK_NUM + FOREHEAD_LANDMARK_NUM + OUTER_FACE_LANDMARK_NUM +
                                OUTER_FOREHEAD_LANDMARK_NUM);

inline constexpr std::string_view kFaceMaskImage = "docs:skinsmooth/resource/face_mask301.png";

// Three indices per triangle.
const std::vector<int>& TRIANGLE_INDICES();
inline int TRIANGLE_NUM() {
  return static_cast<int>(TRIANGLE_INDICES().size() / 3);
}
const std::vector<float>& STANDARD_FACE_MASK_TEX_COORD();

}  // namespace glimmora::beauty::defined
