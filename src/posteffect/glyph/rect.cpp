/*
 * Grows rectangles by a running minimum and maximum on each axis, and moves them.
 */
#include "posteffect/glyph/rect.h"

#include <algorithm>

namespace glimmora::posteffect {

void Rect::AddPoint(double x, double y) {
  x1 = std::min(x1, x);
  y1 = std::min(y1, y);
  x2 = std::max(x2, x);
  y2 = std::max(y2, y);
}

// Two opposite corners carry both extremes of each axis.
void Rect::AddRect(const Rect& other) {
  AddPoint(other.x1, other.y1);
  AddPoint(other.x2, other.y2);
}

void Rect::OffsetBy(double dx, double dy) {
  x1 += dx;
  x2 += dx;
  y1 += dy;
  y2 += dy;
}

}  // namespace glimmora::posteffect
