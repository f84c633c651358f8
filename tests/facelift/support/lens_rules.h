#pragma once
// The lens rules of the landmark face lifts written out for pixel tests to predict landmark moves
// from: the face direction, the push lens at its own source and the oblique elliptic mouth lens, in
// relative coordinates (y up) with `a` the render's aspect ratio (height / width). Each answers a
// displacement: the driver moves a landmark by its negative.
#include <vector>

#include "facelift/landmarks.h"

namespace glimmora::facelift::testing {

// The unit face direction of a landmark list: from the second eye's centre (77) to the first's
// (74), y times the aspect ratio.
Point FaceDirection(const std::vector<Point>& p, float a);

// The push lens from `src` towards `dst` with push (px, py) along and across the face direction
// `f`, radius factor `rf` and strength `c`, evaluated at its source.
Point PushLensAtSource(const Point& src, const Point& dst, const Point& f, float px, float py, float rf,
                       float c, float a);

// The mouth lens over the four outer mouth points (top, bottom, left, right) with the radius pair
// (outer, inner factor of the mouth width), the scale pair (intensity, ellipse factor), strength `c`
// and the extra lip height `dyAdd`, evaluated at `q`.
struct MouthLens {
  Point top, bottom, left, right;
  float outerFactor, innerFactor, intensity, ellipseFactor;
  Point Displacement(const Point& q, const Point& f, float c, float dyAdd, float a) const;
};

}  // namespace glimmora::facelift::testing
