/*
 * Fills and searches the flat arrays that a FlatCurves evaluates from. Add checks a curve, finds
 * or appends its set of positions through SharedTimes, then appends its keys and a run that ties
 * the two together. Search serves Locate when a position lies behind the cursor. Ids are indexes
 * into arrays that Add extends at the end, so ids already handed out stay valid.
 */
#include "templates/quillmere/flat_curves.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace glimmora::templates::quillmere {

std::optional<FlatCurves::CurveId> FlatCurves::Add(const tamrixcore::Curve& curve, TimesId shareFrom) {
  const std::vector<tamrixcore::Curve::Point>& points = curve.Points();
  if (points.empty()) return std::nullopt;
  // The whole curve is checked before the first push, so a refused curve leaves the arrays as they
  // were.
  for (const tamrixcore::Curve::Point& point : points)
    if (point.inMode != tamrixcore::CurveMode::Linear || point.outMode != tamrixcore::CurveMode::Linear ||
        !std::isfinite(point.position))
      return std::nullopt;
  Run run;
  if (std::optional<TimesId> shared = SharedTimes(points, shareFrom)) {
    run.times = *shared;
  } else {
    Times times;
    times.begin = static_cast<std::uint32_t>(positions_.size());
    times.count = static_cast<std::uint32_t>(points.size());
    for (const tamrixcore::Curve::Point& point : points) positions_.push_back(point.position);
    run.times = static_cast<TimesId>(times_.size());
    times_.push_back(times);
  }
  run.begin = static_cast<std::uint32_t>(keys_.size());
  // Values 2, 5, 4 are stored as (2, 3), (5, -1), (4, 0).
  for (std::size_t k = 0; k < points.size(); ++k)
    keys_.push_back({points[k].value, k + 1 < points.size() ? points[k + 1].value - points[k].value : 0.0});
  runs_.push_back(run);
  return static_cast<CurveId>(runs_.size() - 1);
}

std::optional<FlatCurves::TimesId> FlatCurves::SharedTimes(
    const std::vector<tamrixcore::Curve::Point>& points, TimesId from) const {
  for (TimesId id = from; id < times_.size(); ++id) {
    const Times& times = times_[id];
    if (times.count != points.size()) continue;
    const double* keys = positions_.data() + times.begin;
    bool same = true;
    // Bits are compared, not numbers, so 0.0 and -0.0 count as different positions.
    for (std::size_t k = 0; k < points.size() && same; ++k)
      same = std::bit_cast<std::uint64_t>(keys[k]) == std::bit_cast<std::uint64_t>(points[k].position);
    if (same) return id;
  }
  return std::nullopt;
}

std::uint32_t FlatCurves::Search(const Times& times, double position) const {
  const double* keys = positions_.data() + times.begin;
  // The first key above the position; the segment starts at the key before it.
  const double* above = std::upper_bound(keys, keys + times.count, position);
  // Needs ascending keys and a position not below the first one, or the minus one would wrap. Keys
  // 0, 10, 20 with position 10 give segment 1.
  return static_cast<std::uint32_t>(above - keys) - 1;
}

}  // namespace glimmora::templates::quillmere
