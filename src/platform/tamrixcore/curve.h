#pragma once
// Curve: the engine's keyed curve of one number over a position. Points are kept in position order
// (a point at the position of another replaces it); each carries its value, the tangents on its in and
// out side and the mode of each side.
//
// Between neighbouring points the value follows the segment's modes: linear on both sides runs in a
// straight line; a constant out side holds the left value up to the right point; otherwise a cubic
// Hermite segment through the two values with the out tangent of the left point and the in tangent of
// the right one (slopes per unit of position). Before the first point the curve holds the first value,
// after the last the last value; a curve without points is 0.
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
  double Evaluate(double position) const;
  const std::vector<Point>& Points() const { return points_; }
  void Clear() { points_.clear(); }

 private:
  std::vector<Point> points_;
};

}  // namespace glimmora::tamrixcore
