/*
 * Parses sound-level curves from script values and evaluates them. CurveOf sorts the points, which
 * LinearCurve's binary search relies on, and CurveCallback picks between that and the script's own
 * function.
 */
#include "minigame/manipulatepartical/curve.h"

#include <algorithm>

#include "core/logging.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::minigame::manipulatepartical {

double LinearCurve(double volume, const Curve& curve) {
  if (curve.empty()) return 0.0;
  const auto after =
      std::lower_bound(curve.begin(), curve.end(), volume,
                       [](const std::pair<double, double>& p, double v) { return p.first < v; });
  if (after != curve.end() && after->first == volume) return after->second;
  if (after == curve.end()) return curve.back().second;
  if (after == curve.begin()) return curve.front().second;
  // Here the left offset is below the volume and the right one above it, so the divisor is
  // positive even with duplicate offsets. For {{0, 1}, {0.5, 3}} a volume of 0.1 gives 1 + 2 * 0.1
  // / 0.5 = 1.4.
  const auto& [offset1, value1] = *(after - 1);
  const auto& [offset2, value2] = *after;
  return value1 + (value2 - value1) * (volume - offset1) / (offset2 - offset1);
}

namespace {

std::optional<double> NumberIn(const value::TablePtr& table, const value::Value& key) {
  const value::Value v = table->rawget(key);
  return v.asNumber();
}

}  // namespace

std::optional<Curve> CurveOf(const value::Value& curve, const std::string& who) {
  const value::TablePtr list = curve.asTable();
  Curve points;
  if (list) {
    for (std::int64_t i = 1; i <= list->length(); ++i) {
      const value::TablePtr pair = list->rawget(value::Int(i)).asTable();
      if (!pair) continue;
      // Each half falls back to its named key separately, so {0.5, value=3} is read as well. An
      // entry still lacking a number is skipped, not fatal.
      std::optional<double> offset = NumberIn(pair, value::Int(1)), level = NumberIn(pair, value::Int(2));
      if (!offset) offset = NumberIn(pair, value::Value("offset"));
      if (!level) level = NumberIn(pair, value::Value("value"));
      if (offset && level) points.emplace_back(*offset, *level);
    }
  }
  if (points.empty()) {
    core::ERROR(who + ": the curve holds no {offset, value} pair");
    return std::nullopt;
  }
  // Stable, so of several points with one offset the first listed answers an exact hit.
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return points;
}

double CurveCallback::Evaluate(double volume) const {
  if (!function.isFunction()) return LinearCurve(volume, points);
  // The function receives the curve as the script wrote it, unsorted and with skipped entries
  // still in it.
  const value::Values answer = value::Call(function, {value::Num(volume), curve});
  return answer.empty() ? 0.0 : answer.front().asNumber().value_or(0.0);
}

}  // namespace glimmora::minigame::manipulatepartical
