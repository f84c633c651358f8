#include "facelift/len.h"

#include <cmath>

namespace glimmora::facelift {

void Len::InitParams(const Point& src, const Point& dst, const Point& facedir, float coef,
                     float aspect_ratio) {
  const float dx = paramX * coef, dy = paramY * coef;
  const float deltaFactor = std::sqrt(dx * dx + dy * dy * aspect_ratio * aspect_ratio);
  deltax = -dx / (deltaFactor + guard);
  deltay = -dy / (deltaFactor + guard);
  srcToUse = Point(src.x, src.y * aspect_ratio);
  Point dir = Point(dst.x, dst.y * aspect_ratio) - srcToUse;
  dir.y /= aspect_ratio_ref;
  const float dirLen = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  delta = deltaFactor * dirLen;
  radius = radiusfactor * dirLen;
  // Coinciding points leave no direction (and a zero radius, so the lens moves nothing).
  dir = dirLen > eps ? dir / dirLen : Point(0.0f, 0.0f);
  const float along = dir.x * facedir.x + dir.y * facedir.y;
  dir_face_x = along * facedir;
  dir_face_y = dir - dir_face_x;
}

LensWarp Len::TransformWarp(const Point& currentPoint, float aspect_ratio) const {
  if (!(aspect_ratio > 0.0f)) return {};
  const float ox = currentPoint.x - srcToUse.x, oy = currentPoint.y * aspect_ratio - srcToUse.y;
  const float r = std::sqrt(ox * ox + oy * oy);
  if (r > radius || std::abs(radius) < eps) return {};
  const float dist = radius * radius - r * r;
  const float t = r - delta;
  // On the radius with a push as long as the radius both terms vanish: the rim moves nothing.
  const float share = dist + t * t > 0.0f ? dist / (dist + t * t) : 0.0f;
  const float alpha = share * share;
  const float wx = alpha * delta * deltax, wy = alpha * delta * deltay;
  const float moveX = wx * dir_face_x.x + wy * dir_face_y.x;
  const float moveY = (wx * dir_face_x.y + wy * dir_face_y.y) / aspect_ratio * aspect_ratio_ref;
  return {Point(moveX, moveY), 1};
}

}  // namespace glimmora::facelift
