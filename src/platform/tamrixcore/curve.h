#pragma once
// Curve: the engine's keyed curve of one number over a position. Points are kept in position order
// (a point at the position of another replaces it); each carries its value, the tangents on its in and
// out side and the mode of each side.
//
// Between neighbouring points the value follows the segment's modes: linear on both sides runs in a
// straight line; a constant out side holds the left value up to the right point; otherwise a cubic
// Hermite segment through the two values with the out tangent of the left point and the in tangent of
// the right one (slopes per unit of position). Before the first point the curve holds the first value,
// after the last the last value (a position that is not a number, the first); a curve without points
// is 0.
#include <cstddef>
#include <vector>

namespace glimmora::tamrixcore {

enum class CurveMode { Linear, Constant, Cubic };

class Curve {
 public:
  struct Point {
    double position = 0.0, value = 0.0, inTangent = 0.0, outTangent = 0.0;
    CurveMode inMode = CurveMode::Linear, outMode = CurveMode::Linear;
  };

  void AddPoint(double position, double value, double inTangent = 0.0, double outTangent = 0.0,
                CurveMode inMode = CurveMode::Linear, CurveMode outMode = CurveMode::Linear);
  double Evaluate(double position) const {
    if (points_.empty()) return 0.0;
    // A position that is not a number holds the first value, as a position before the first does.
    if (!(position > points_.front().position)) return points_.front().value;
    if (position >= points_.back().position) return points_.back().value;
    // The first point above the position (a walk over a few points, a search over more); a straight
    // segment is the common case.
    const std::size_t right = points_.size() <= kWalkedPoints ? Walk(position) : Search(position);
    const Point& a = points_[right - 1];
    const Point& b = points_[right];
    if (a.outMode == CurveMode::Linear && b.inMode == CurveMode::Linear)
      return a.value + (b.value - a.value) * ((position - a.position) / (b.position - a.position));
    return Segment(a, b, position);
  }
  const std::vector<Point>& Points() const { return points_; }
  void Clear() { points_.clear(); }

 private:
  static constexpr std::size_t kWalkedPoints = 8;
  // The index of the first point above a position inside the curve's range.
  std::size_t Walk(double position) const {
    std::size_t right = 1;
    while (points_[right].position <= position) ++right;
    return right;
  }
  std::size_t Search(double position) const;
  // The value between two neighbouring points on a side that is not straight.
  static double Segment(const Point& a, const Point& b, double position);
  std::vector<Point> points_;
};

}  // namespace glimmora::tamrixcore
