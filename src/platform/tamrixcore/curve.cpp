/*
 * Keeps curve points sorted by position and computes the parts of an evaluation that are not
 * inline. AddPoint keeps positions unique, which Search and the division in Segment depend on.
 */
#include "platform/tamrixcore/curve.h"

#include <algorithm>

namespace glimmora::tamrixcore {

void Curve::AddPoint(double position, double value, double inTangent, double outTangent, CurveMode inMode,
                     CurveMode outMode) {
  const Point point{position, value, inTangent, outTangent, inMode, outMode};
  auto at = std::lower_bound(points_.begin(), points_.end(), position,
                             [](const Point& p, double x) { return p.position < x; });
  if (at != points_.end() && at->position == position)
    *at = point;
  else
    points_.insert(at, point);
}

// Evaluate calls this only strictly inside the range, so the result lies between 1 and size - 1
// and its left neighbour exists.
std::size_t Curve::Search(double position) const {
  auto right = std::upper_bound(points_.begin(), points_.end(), position,
                                [](double x, const Point& p) { return x < p.position; });
  return static_cast<std::size_t>(right - points_.begin());
}

double Curve::Segment(const Point& a, const Point& b, double position) {
  const double span = b.position - a.position;
  const double t = (position - a.position) / span;
  if (a.outMode == CurveMode::Constant) return a.value;
  // Slopes are per unit of position, so the tangent terms below are multiplied by span.
  const double t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent +
         (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * span * b.inTangent;
}

}  // namespace glimmora::tamrixcore
