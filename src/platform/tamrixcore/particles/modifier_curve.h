#pragma once
// ModifierCurve: a parameter's course over a particle's life. Points are kept in ascending offset
// (0 to 1, the fraction of the life); each has a value, a left and a right tangent and their modes.
// Between two points the curve is a cubic Hermite segment whose end slopes are the points' facing
// tangents ("Free") or the segment's own slope ("Linear"); before the first point and after the
// last it holds their values. Values are clamped to the curve's range. Point indexes count from 0.
#include <cstddef>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/engine_type.h"
#include "value/native_object.h"

namespace glimmora::tamrixcore {

enum TangentMode : int { TANGENT_FREE = 0, TANGENT_LINEAR };

struct CurvePoint {
  float offset = 0.0f, value = 0.0f;
  float leftTangent = 0.0f, rightTangent = 0.0f;
  int leftMode = TANGENT_FREE, rightMode = TANGENT_FREE;
};

class ModifierCurve : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  void SetMinValue(double v);
  void SetMaxValue(double v);
  float GetMinValue() const { return min_; }
  float GetMaxValue() const { return max_; }

  // The most points a curve holds (docs/formats.md).
  static constexpr std::size_t kMostPoints = 1024;
  // Inserts the point at its offset (clamped to 0..1; after points of the same offset); answers
  // its index. Reals that are not finite are taken as 0. A curve of kMostPoints takes no more: the
  // point is refused (logged) and the answer is the count.
  std::size_t AddPoint(CurvePoint point);
  bool RemovePoint(std::size_t index);
  std::size_t GetPointsCount() const { return points_.size(); }
  // The point at an index, or null.
  const CurvePoint* Point(std::size_t index) const;
  CurvePoint* MutablePoint(std::size_t index);
  // Moves a point to another offset, keeping the points in order; answers its new index.
  std::size_t SetPointOffset(std::size_t index, double offset);
  // The index of the last point at or before the offset (0 when none is).
  std::size_t GetCurvePointIndex(double offset) const;
  // The value at an offset; the curve's minimum when it has no point.
  float Interpolate(float offset) const;
  // Interpolate of each of n offsets into out, with the same arithmetic.
  void InterpolateEach(const float* offsets, float* out, std::size_t n) const;
  const std::vector<CurvePoint>& Points() const { return points_; }

 private:
  struct Segment;
  std::vector<CurvePoint> points_;
  float min_ = -1e30f, max_ = 1e30f;
};

using CurvePtr = std::shared_ptr<ModifierCurve>;

// A colour over the particle's life: points of offset and colour, blended linearly, held at both
// ends. Without points it is white.
class ModifierGradient {
 public:
  std::size_t AddColorPoint(double offset, const maths::vector3& color);
  bool RemoveColorPoint(std::size_t index);
  std::size_t GetColorPointCount() const { return points_.size(); }
  maths::vector3 GetColorPoint(std::size_t index) const;
  float GetColorOffset(std::size_t index) const;
  maths::vector3 InterpolateColor(float offset) const;
  // InterpolateColor of each of n offsets into out, with the same arithmetic.
  void InterpolateColorEach(const float* offsets, maths::vector3* out, std::size_t n) const;

 private:
  struct Stop {
    float offset;
    maths::vector3 color;
  };
  std::vector<Stop> points_;
};

}  // namespace glimmora::tamrixcore
