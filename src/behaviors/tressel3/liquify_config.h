#pragma once
// liquify_config: the limits of face liquify and the face templates of its two subjects, "human" (106
// landmarks on a 400 x 600 picture) and "cat" (32 landmarks on a 506 x 512 picture), with the roles of
// their landmarks in the lens geometry (liquify_function.h) and their mirror maps.
//
// The running effect reads only `num_lmks`, the mirror maps and the limits; the template landmarks,
// triangles and picture sizes go to the editor's face-liquify panel. Landmark ids count from 0.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace glimmora::behaviors::tressel3 {

// At most this many detected faces are used.
inline constexpr int kMaxFaceId = 3;
// At most this many lenses; the mirror image of lens slot n uses slot n + kMaxLens.
inline constexpr int kMaxLens = 6;

// The landmarks the geometry uses. `between` is -1 for a subject whose between-the-eyes point is the
// midpoint of its two eye landmarks.
struct LandmarkRoles {
  int leftEye, rightEye, between, nose;
  int innerLeft, outerLeft, innerRight, outerRight;
};

struct LiquifySubject {
  std::string_view name;
  int num_lmks;
  glm::dvec2 size;  // the template picture, pixels
  std::span<const glm::dvec2> landmarks;
  std::span<const std::array<int, 3>> triangles;
  std::vector<int> point_mirror;  // per id, the id of its mirror image
  LandmarkRoles roles;

  // The mirror image of an id (an id outside the template maps to itself).
  int Mirror(int id) const {
    return id >= 0 && id < static_cast<int>(point_mirror.size()) ? point_mirror[static_cast<std::size_t>(id)]
                                                                 : id;
  }
};

const LiquifySubject& HumanSubject();
const LiquifySubject& CatSubject();
// "human" or "cat"; null for another name.
const LiquifySubject* SubjectNamed(std::string_view name);

}  // namespace glimmora::behaviors::tressel3
