#pragma once
// A rectangle of the glyph layout, (x1, y1) to (x2, y2), all 0 when made: a new rectangle contains
// the point (0, 0) until it is moved.
namespace glimmora::posteffect {

struct Rect {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  // Grows the rectangle to contain the point.
  void AddPoint(double x, double y);
  // Grows the rectangle to contain another one's corners.
  void AddRect(const Rect& other);
  void OffsetBy(double dx, double dy);
};

}  // namespace glimmora::posteffect
