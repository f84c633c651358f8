/*
 * Lays show and transition lengths end to end as boundary times and finds where a time falls among
 * them. SearchPositions and TransitionProgress must be given the same boundaries and time, the
 * second only when the first returned two different positions.
 */
#include "avatar/facemorph/morph_timeline.h"

#include <algorithm>
#include <cmath>

namespace glimmora::avatar::facemorph {
namespace {

// The clamp covers the default too, so boundaries never decrease.
double EntryOr(std::span<const double> list, std::size_t index, double fallback) {
  return std::max(0.0, index < list.size() ? list[index] : fallback);
}

}  // namespace

std::vector<double> MorphBoundaries(std::size_t positions, std::span<const double> showTimes,
                                    std::span<const double> transitionTimes, double defaultShow,
                                    double defaultMorph) {
  std::vector<double> boundaries;
  if (positions == 0) return boundaries;
  boundaries.reserve(2 * positions);
  boundaries.push_back(0.0);
  for (std::size_t k = 0; k < positions; ++k) {
    boundaries.push_back(boundaries.back() + EntryOr(showTimes, k, defaultShow));
    if (k + 1 < positions)
      boundaries.push_back(boundaries.back() + EntryOr(transitionTimes, k, defaultMorph));
  }
  return boundaries;
}

std::pair<int, int> SearchPositions(std::span<const double> boundaries, double t) {
  t = std::max(0.0, t);
  int left = 0;
  // Stays at the last boundary when the time is past the end: with four boundaries both ends are
  // 4, giving (2, 2).
  int right = static_cast<int>(boundaries.size());
  for (std::size_t i = 0; i < boundaries.size(); ++i) {
    if (t >= boundaries[i]) {
      left = static_cast<int>(i) + 1;
    } else {
      right = static_cast<int>(i) + 1;
      break;
    }
  }
  // For 0, 1000, 4000, 5000: time 500 lies between boundaries 1 and 2, giving (1, 1); time 2500
  // between 2 and 3, giving (1, 2).
  return {(left + 1) / 2, (right + 1) / 2};
}

// Needs k1 from 1 to n - 1, since k1 = n would read past the last boundary.
double TransitionProgress(std::span<const double> boundaries, int k1, double t) {
  // b(2 k1) and b(2 k1 + 1), counted from 1.
  const double start = boundaries[static_cast<std::size_t>(2 * k1 - 1)];
  const double end = boundaries[static_cast<std::size_t>(2 * k1)];
  return end > start ? (std::max(0.0, t) - start) / (end - start) : 0.0;
}

double EaseProgress(double p) {
  // Slow at both ends: 0.25 becomes about 0.146, while 0.5 stays 0.5.
  return (std::sin((2.0 * p - 1.0) * 3.1415926 * 90.0 / 180.0) + 1.0) * 0.5;
}

}  // namespace glimmora::avatar::facemorph
