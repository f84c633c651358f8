#include "templates/quillmere/flat_curves.h"

#include <algorithm>
#include <cmath>

namespace glimmora::templates::quillmere {

std::optional<FlatCurves::CurveId> FlatCurves::Add(const tamrixcore::Curve& curve) {
  const std::vector<tamrixcore::Curve::Point>& points = curve.Points();
  if (points.empty()) return std::nullopt;
  for (const tamrixcore::Curve::Point& point : points)
    if (point.inMode != tamrixcore::CurveMode::Linear || point.outMode != tamrixcore::CurveMode::Linear ||
        !std::isfinite(point.position))
      return std::nullopt;
  Run run;
  run.begin = static_cast<std::uint32_t>(keys_.size());
  run.count = static_cast<std::uint32_t>(points.size());
  for (const tamrixcore::Curve::Point& point : points) keys_.push_back({point.position, point.value});
  runs_.push_back(run);
  return static_cast<CurveId>(runs_.size() - 1);
}

std::uint32_t FlatCurves::Search(const Run& run, double position) const {
  const Key* keys = keys_.data() + run.begin;
  // The first key above the position; the segment starts at the key before it.
  const Key* above = std::upper_bound(keys, keys + run.count, position,
                                      [](double p, const Key& key) { return p < key.position; });
  return static_cast<std::uint32_t>(above - keys) - 1;
}

}  // namespace glimmora::templates::quillmere
