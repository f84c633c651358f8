#pragma once
// liquify_function: the lens geometry of face liquify per subject (liquify_config.h), over the
// landmark set of one frame. L(k) below is landmark k of face f: entry f * num_lmks + k of the list.
//
// - GetPlaneCoor (w1, w2): with dx = L(right eye) - L(left eye), e = (L(between) - L(nose)) * 2.6 and n
//   the unit normal (-dx.y, dx.x) / |dx|, the point L(between) + w1 dx + w2 (e . n) n.
// - GetFaceDirXAndRadiusRatio: the direction L(right eye) - L(left eye) normalised with its y negated;
//   the radius ratio (lengthX coefX, lengthY coefY) / half width, lengthX the mean of the inner and the
//   outer eye-corner distances, lengthY 2.5 |L(between) - L(nose)|.
// - GetScaleRatios: 1 + (intensity - 1) f, f = cos(roll) of the face for "human", 1 for "cat".
// - GetBarycentricCoor: w1 L(t1) + w2 L(t2) + w3 L(t3), the weights as they are.
//
// Eyes in one place give no direction (nor a plane): those answer nothing, and the caller switches
// the lens off. Ids or faces outside the list answer nothing too.
#include <array>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "behaviors/tressel3/liquify_config.h"

namespace glimmora::behaviors::tressel3 {

// One frame's landmarks of one subject: num_face faces (at most kMaxFaceId), their landmarks face after
// face (pixels), and for "human" three angles per face in degrees (pitch, roll, yaw).
struct LandmarkSet {
  int num_face = 0;
  std::vector<glm::dvec2> all_lmks;
  std::vector<double> all_pry;
};

struct LensFrame {
  glm::dvec2 direction{1.0, 0.0};
  glm::dvec2 radiusRatio{0.0};
};

// Landmark k of face f, or nothing outside the list.
std::optional<glm::dvec2> LandmarkOf(const LiquifySubject& subject, int face,
                                     const std::vector<glm::dvec2>& list, int k);
std::optional<glm::dvec2> GetPlaneCoor(const LiquifySubject& subject, int face,
                                       const std::vector<glm::dvec2>& list, const glm::dvec2& w);
std::optional<LensFrame> GetFaceDirXAndRadiusRatio(const LiquifySubject& subject, int face, double coefX,
                                                   double coefY, double halfWidth, const LandmarkSet& set);
glm::dvec2 GetScaleRatios(const LiquifySubject& subject, int face, double intensityX, double intensityY,
                          const LandmarkSet& set);
std::optional<glm::dvec2> GetBarycentricCoor(const LiquifySubject& subject, int face,
                                             const std::vector<glm::dvec2>& list,
                                             const std::array<int, 3>& triangle,
                                             const std::array<double, 3>& weights);

}  // namespace glimmora::behaviors::tressel3
