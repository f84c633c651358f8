#pragma once
// The head model of the landmark-based estimators: model points in metres in the head's frame (x to
// the image's right, y up, z out of the face) and the landmark each is seen at, in the order of the
// solvers' point lists.
#include <array>
#include <cstddef>

#include "platform/pnp/pnp_types.h"

namespace glimmora::detection {

struct HeadModelPoint {
  double x, y, z;
  int landmark;  // counted from 0
};

inline constexpr std::array<HeadModelPoint, 6> kHeadModelPoints = {{
    {-0.04175, 0.04588, 0.02506, 52},  // left eye, outer corner
    {-0.01688, 0.0449, 0.03133, 55},   // left eye, inner corner
    {0.04174, 0.04588, 0.02506, 61},   // right eye, outer corner (0.04174, not 0.04175)
    {0.01688, 0.0449, 0.03133, 58},    // right eye, inner corner
    {0.0, 0.017, 0.0633, 46},          // nose
    {0.0, -0.05148, 0.04432, 16},      // chin: the EPnP estimator's only
}};
// The translation estimator uses the first five.
inline constexpr size_t kTranslationModelPointCount = 5;

// The first `count` model points as solver points.
inline pnp::Points3 HeadModelPoints(size_t count) {
  pnp::Points3 points;
  for (size_t i = 0; i < count && i < kHeadModelPoints.size(); ++i)
    points.emplace_back(kHeadModelPoints[i].x, kHeadModelPoints[i].y, kHeadModelPoints[i].z);
  return points;
}

}  // namespace glimmora::detection
