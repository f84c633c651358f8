/*
 * Stores curves and colour gradients as points sorted by offset and evaluates them at offsets from
 * 0 to 1. Inserting keeps the order, which the binary searches in the evaluation depend on. Curves
 * run through cubic segments shaped by tangents and are clamped to the curve's minimum and
 * maximum, while gradients blend linearly between neighbouring stops. Outside the first and last
 * point both hold the end value. The batch functions give the same results as the single ones.
 */
#include "platform/tamrixcore/particles/modifier_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/particles/particle_affector.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& ModifierCurve::Type() {
  static const value::NativeTypePtr record = MakeEngineType("ModifierCurve", nullptr);
  return *record;
}

void ModifierCurve::SetMinValue(double v) {
  min_ = FiniteOrZero(v, "SetMinValue");
}
void ModifierCurve::SetMaxValue(double v) {
  max_ = FiniteOrZero(v, "SetMaxValue");
}

std::size_t ModifierCurve::AddPoint(CurvePoint p) {
  if (points_.size() >= kMostPoints) {
    corelib::LogError("AddCurvePoint: a curve holds at most " + std::to_string(kMostPoints) +
                      " points: one more is refused");
    // The returned size is one past the last index, which tells the caller that nothing was
    // inserted.
    return points_.size();
  }
  // Non-finite input is replaced before clamping because std::clamp lets a NaN through, and a NaN
  // offset would break the sorted order.
  p.offset = std::clamp(FiniteOrZero(p.offset, "AddCurvePoint"), 0.0f, 1.0f);
  p.value = FiniteOrZero(p.value, "AddCurvePoint");
  p.leftTangent = FiniteOrZero(p.leftTangent, "AddCurvePoint");
  p.rightTangent = FiniteOrZero(p.rightTangent, "AddCurvePoint");
  // upper_bound places a point after those with an equal offset: adding 0.5 to offsets 0, 0.5 and
  // 1 returns index 2. Two points at one offset make a step in the curve.
  auto at = std::upper_bound(points_.begin(), points_.end(), p.offset,
                             [](float offset, const CurvePoint& q) { return offset < q.offset; });
  const auto inserted = points_.insert(at, p);
  return static_cast<std::size_t>(inserted - points_.begin());
}

bool ModifierCurve::RemovePoint(std::size_t index) {
  if (index >= points_.size()) return false;
  points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

// The pointer goes stale as soon as a point is added, removed or moved, since the vector may shift
// or reallocate.
const CurvePoint* ModifierCurve::Point(std::size_t index) const {
  return index < points_.size() ? &points_[index] : nullptr;
}
// Values and tangents can be edited in place, but an offset has to go through SetPointOffset,
// which keeps the points sorted.
CurvePoint* ModifierCurve::MutablePoint(std::size_t index) {
  return index < points_.size() ? &points_[index] : nullptr;
}

std::size_t ModifierCurve::SetPointOffset(std::size_t index, double offset) {
  if (index >= points_.size()) return index;
  CurvePoint p = points_[index];
  p.offset = static_cast<float>(offset);
  RemovePoint(index);
  return AddPoint(p);
}

std::size_t ModifierCurve::GetCurvePointIndex(double offset) const {
  std::size_t index = 0;
  // Finds the last point at or before the offset: for points at 0, 0.5 and 1, an offset of 0.7
  // gives 1. The result is also 0 when the curve is empty or the offset lies before every point,
  // so 0 does not prove a match.
  for (std::size_t i = 0; i < points_.size(); ++i)
    if (points_[i].offset <= offset) index = i;
  return index;
}

namespace {
// The slope a point gives its segment on one side: its tangent, or the segment's own slope.
float EndSlope(int mode, float tangent, float segmentSlope) {
  return mode == TANGENT_LINEAR ? segmentSlope : tangent;
}
}  // namespace

// A segment between two points, with what every offset inside it shares.
struct ModifierCurve::Segment {
  float start = 0.0f, dx = 0.0f, from = 0.0f, to = 0.0f, m0 = 0.0f, m1 = 0.0f;
  bool flat = true;  // no width: the later point's value
  // Needed for the fixed array in InterpolateEach, whose entries are filled in afterwards.
  Segment() = default;
  Segment(const CurvePoint& a, const CurvePoint& b) : start(a.offset), dx(b.offset - a.offset) {
    from = a.value;
    to = b.value;
    // Points sharing an offset have no width, and this flag keeps both the slope here and the
    // position in At() from dividing by zero.
    flat = dx <= 0.0f;
    const float slope = flat ? 0.0f : (b.value - a.value) / dx;
    // Slopes are per unit of offset, but At() works on a parameter from 0 to 1 across the segment,
    // so they are scaled by its width.
    m0 = EndSlope(a.rightMode, a.rightTangent, slope) * dx;
    m1 = EndSlope(b.leftMode, b.leftTangent, slope) * dx;
  }
  float At(float t) const {
    if (flat) return to;
    const float s = (t - start) / dx;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite form: it meets both end values with the given slopes. For points (0, 0) and
    // (0.5, 1) with linear tangents, m0 and m1 are both 1, and t = 0.25 gives 0.125 + 0.5 - 0.125
    // = 0.5, on the straight line.
    return (2 * s3 - 3 * s2 + 1) * from + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * to + (s3 - s2) * m1;
  }
};

float ModifierCurve::Interpolate(float t) const {
  // An empty curve counts as 0, still held to the limits: with a range of 1 to 2 it gives 1.
  if (points_.empty()) return std::clamp(0.0f, min_, max_);
  if (t <= points_.front().offset) return std::clamp(points_.front().value, min_, max_);
  if (t >= points_.back().offset) return std::clamp(points_.back().value, min_, max_);
  auto next = std::upper_bound(points_.begin(), points_.end(), t,
                               [](float offset, const CurvePoint& q) { return offset < q.offset; });
  // For t strictly between the end offsets, next is neither the first point nor the end, so both
  // neighbours exist. Clamping the result matters because steep tangents can carry the cubic past
  // its end values.
  return std::clamp(Segment(*(next - 1), *next).At(t), min_, max_);
}

void ModifierCurve::InterpolateEach(const float* offsets, float* out, std::size_t n) const {
  constexpr std::size_t kKept = 8;  // curves of up to this many segments keep them for the run
  // Fewer than two points make no segment, and more than nine would overflow the fixed array, so
  // both cases go through Interpolate one offset at a time.
  if (points_.size() < 2 || points_.size() > kKept + 1) {
    for (std::size_t i = 0; i < n; ++i) out[i] = Interpolate(offsets[i]);
    return;
  }
  const std::size_t last = points_.size() - 1;
  const float first = points_.front().offset, end = points_.back().offset;
  // The end values are the same for the whole run, so they are clamped once before the loop.
  const float before = std::clamp(points_.front().value, min_, max_);
  const float after = std::clamp(points_.back().value, min_, max_);
  Segment segments[kKept];
  for (std::size_t j = 0; j < last; ++j) segments[j] = Segment(points_[j], points_[j + 1]);
  for (std::size_t i = 0; i < n; ++i) {
    const float t = offsets[i];
    if (t <= first) {
      out[i] = before;
    } else if (t >= end) {
      out[i] = after;
    } else {
      // The `<=` steps past points that share an offset, as upper_bound does: with offsets 0, 0.5,
      // 0.5 and 1, t = 0.5 ends at segment 2 and takes the later point's value. The bound on j
      // keeps it within the filled segments.
      std::size_t j = 0;  // the points up to t, less one: the segment upper_bound finds
      while (j + 1 < last && points_[j + 1].offset <= t) ++j;
      out[i] = std::clamp(segments[j].At(t), min_, max_);
    }
  }
}

// Returns the index where the stop landed, after any stops with the same offset. Colour components
// are made finite but not limited to 1.
std::size_t ModifierGradient::AddColorPoint(double offset, const maths::vector3& c) {
  Stop stop{std::clamp(FiniteOrZero(offset, "AddColorPoint"), 0.0f, 1.0f),
            {FiniteOrZero(c.x, "AddColorPoint"), FiniteOrZero(c.y, "AddColorPoint"),
             FiniteOrZero(c.z, "AddColorPoint")}};
  auto at = std::upper_bound(points_.begin(), points_.end(), stop.offset,
                             [](float o, const Stop& s) { return o < s.offset; });
  const auto inserted = points_.insert(at, stop);
  return static_cast<std::size_t>(inserted - points_.begin());
}

bool ModifierGradient::RemoveColorPoint(std::size_t index) {
  if (index >= points_.size()) return false;
  points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

// An index out of range gives black, which looks the same as a black stop, so the index should be
// checked where that matters.
maths::vector3 ModifierGradient::GetColorPoint(std::size_t index) const {
  return index < points_.size() ? points_[index].color : maths::vector3(0.0f);
}
float ModifierGradient::GetColorOffset(std::size_t index) const {
  return index < points_.size() ? points_[index].offset : 0.0f;
}

void ModifierGradient::InterpolateColorEach(const float* offsets, maths::vector3* out, std::size_t n) const {
  for (std::size_t i = 0; i < n; ++i) out[i] = InterpolateColor(offsets[i]);
}

maths::vector3 ModifierGradient::InterpolateColor(float t) const {
  // A gradient without stops gives white, unlike the empty curve's 0.
  if (points_.empty()) return maths::vector3(1.0f);
  if (t <= points_.front().offset) return points_.front().color;
  if (t >= points_.back().offset) return points_.back().color;
  auto next = std::upper_bound(points_.begin(), points_.end(), t,
                               [](float o, const Stop& s) { return o < s.offset; });
  const Stop& a = *(next - 1);
  const Stop& b = *next;
  const float dx = b.offset - a.offset;
  // Between red at 0.2 and blue at 0.6, t = 0.3 gives a weight of 0.1 / 0.4 = 0.25 and the colour
  // (0.75, 0, 0.25).
  return dx <= 0.0f ? b.color : glm::mix(a.color, b.color, (t - a.offset) / dx);
}

}  // namespace glimmora::tamrixcore
