/*
 * Computes on the CPU how far the push lens and the mouth lens displace a point, so that a test
 * can compare drawn pixels with a prediction. FaceDirection gives the unit vector that both lenses
 * take as `f`, splitting offsets into a part along the eye line and a part across it. The
 * functions keep no state.
 */
#include "lens_rules.h"

#include <cmath>

namespace glimmora::facelift::testing {
namespace {

constexpr float kReferenceAspect = 1.765f, kGuard = 0.0001f, kEps = 0.00001f;

float Length(const Point& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// An eye difference of (0.4, 0.2) with a = 1.5 becomes (0.4, 0.3), of length 0.5, and so (0.8,
// 0.6). The two eye centres must differ, or the length is 0.
Point FaceDirection(const std::vector<Point>& p, float a) {
  Point v = p[74] - p[77];
  v.y *= a;
  return v / Length(v);
}

Point PushLensAtSource(const Point& src, const Point& dst, const Point& f, float px, float py, float rf,
                       float c, float a) {
  const float dx = px * c, dy = py * c;
  const float deltaFactor = std::sqrt(dx * dx + dy * dy * a * a);
  const float deltax = -dx / (deltaFactor + kGuard), deltay = -dy / (deltaFactor + kGuard);
  Point dir(dst.x - src.x, (dst.y - src.y) * a);
  dir.y /= kReferenceAspect;
  const float dirLen = Length(dir);
  const float delta = deltaFactor * dirLen, radius = rf * dirLen;
  dir /= dirLen;
  const float along = dir.x * f.x + dir.y * f.y;
  const Point dirFaceX = along * f, dirFaceY = dir - dirFaceX;
  // At the source itself the distance r is 0.
  const float r = 0.0f;
  // When src equals dst, dirLen and radius are both 0, and this return keeps the division by
  // dirLen above out of the result.
  if (r > radius || std::abs(radius) < kEps) return Point(0.0f, 0.0f);
  const float dist = radius * radius - r * r, t = r - delta;
  // With r = 0 the length dirLen cancels out: rf = 1 and deltaFactor = 0.5 give (1 / 1.25)
  // squared, or 0.64.
  const float alpha = std::pow(dist / (dist + t * t), 2.0f);
  const float wx = alpha * delta * deltax, wy = alpha * delta * deltay;
  return Point(wx * dirFaceX.x + wy * dirFaceY.x, (wx * dirFaceX.y + wy * dirFaceY.y) / a * kReferenceAspect);
}

Point MouthLens::Displacement(const Point& q, const Point& f, float c, float dyAdd, float a) const {
  // The mouth set-up: width and height in plain coordinates, the lip growth on both lips.
  const float dx = Length(right - left), dy = Length(top - bottom) + 2.0f * dyAdd;
  // A mouth 0.4 wide and 0.2 high with ellipseFactor 2 gives sqrt(4) = 2, so the lens reaches half
  // as far across the face direction as along it.
  const float ellipse = std::sqrt(dx / dy * ellipseFactor);
  const float R = dx * outerFactor, r = dx * innerFactor, inten = intensity * c;
  const Point centre = (top + bottom + left + right) / 4.0f;
  const float scale = (R - r) / r * inten, rm = r * (1.0f + scale);
  // The point in the face's frame, the across part stretched by the ellipse factor.
  const Point v(q.x - centre.x, (q.y - centre.y) * a);
  const Point u(v.x * f.x + v.y * f.y, (-v.x * f.y + v.y * f.x) * ellipse);
  const float d = Length(u);
  // With R = 0.4, r = 0.2 and inten = 0.5, scale is 0.5 and rm is 0.3, so points inside get a
  // factor of 1 / 1.5 - 1 = -1/3. The ring formula gives the same -1/3 at d = rm and 0 at d = R,
  // so the displacement has no jump. The centre itself falls in this branch, which does not divide
  // by d.
  if (d <= rm) return (q - centre) * (1.0f / (1.0f + scale) - 1.0f);
  if (d <= R) {
    const float percent = (R - d) / (R - rm);
    return (q - centre) * ((R - percent * (R - r)) / d - 1.0f);
  }
  return Point(0.0f, 0.0f);
}

}  // namespace glimmora::facelift::testing
