/*
 * Turns four landmarks, a strength and two configuration lists into an elliptic scale lens, then
 * evaluates that lens point by point. The eye and mouth set-ups differ only in how they take the
 * width and the ellipse ratio; both end in Finish, which overwrites the per-frame fields. A set-up
 * must therefore run for the current face before WarpObliqueEllipseScale is asked about its
 * points.
 */
#include "facelift/ellipse_len.h"

#include <algorithm>
#include <cmath>

#include "facelift/utils.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

float Entry(const value::TablePtr& list, std::int64_t position) {
  if (!list) return 0.0f;
  return static_cast<float>(list->rawget(position).asNumber().value_or(0.0));
}

}  // namespace

void EllipseLen::InitEyeParams(const Point& kp1, const Point& kp2, const Point& kp3, const Point& kp4,
                               const Point& facedirection, float coef, float aspect_ratio) {
  const float dx = utils::GetDistance(kp4, kp3);
  const float dy = utils::GetDistance(kp1, kp2);
  const float divisor = dy * Entry(param, 2) * aspect_ratio;
  // A closed eye (or a zero factor) takes the widest ellipse, as dx / 0 would.
  const float ratio = std::clamp(divisor != 0.0f ? dx / divisor : 5.0f, 0.2f, 5.0f);
  Finish(kp1, kp2, kp3, kp4, facedirection, dx * aspect_ratio, ratio, coef);
}

void EllipseLen::InitMouthParams(const Point& kp1, const Point& kp2, const Point& kp3, const Point& kp4,
                                 const Point& facedirection, float coef, float dy_add) {
  const float dx = utils::GetDistance(kp4, kp3);
  const float dy = utils::GetDistance(kp1, kp2) + 2.0f * dy_add;
  // A mouth without height gives product 0, hence ratio 0, which makes Finish leave the lens
  // inactive.
  const float product = dy > 0.0f ? dx / dy * Entry(param, 2) : 0.0f;
  Finish(kp1, kp2, kp3, kp4, facedirection, dx,
         std::isfinite(product) && product > 0.0f ? std::sqrt(product) : 0.0f, coef);
}

void EllipseLen::Finish(const Point& kp1, const Point& kp2, const Point& kp3, const Point& kp4,
                        const Point& facedirection, float width, float ratio, float coef) {
  R = width * Entry(radiusfactor, 1);
  r = width * Entry(radiusfactor, 2);
  const float inten = Entry(param, 1) * coef;
  center = (kp1 + kp2 + kp3 + kp4) / 4.0f;
  facedir = facedirection;
  ellipse_alpha = ratio;
  // This makes r_m equal r + (R - r) * inten: with R = 2, r = 1 and inten = 0.5, scale is 0.5 and
  // r_m is 1.5.
  scale = r > 0.0f ? (R - r) / r * inten : 0.0f;
  r_m = r * (1.0f + scale);
  // A scale of 0 (strength 0) is no lens: the ring's formula would leave rounding noise.
  active = r > 0.0f && ratio > 0.0f && scale > -1.0f && scale != 0.0f && std::isfinite(scale);
}

LensWarp EllipseLen::WarpObliqueEllipseScale(const Point& currentPoint, float aspect_ratio) const {
  if (!active) return {Point(0.0f, 0.0f), 1};
  const Point offset = currentPoint - center;
  const Point v(offset.x, offset.y * aspect_ratio);
  // Turns the offset into the face's axes and stretches the one across facedir, so that the
  // ellipse becomes a circle and one distance d decides the zone.
  const Point u(v.x * facedir.x + v.y * facedir.y, (-v.x * facedir.y + v.y * facedir.x) * ellipse_alpha);
  const float d = std::sqrt(u.x * u.x + u.y * u.y);
  float alpha = 0.0f;
  // Testing the core first also keeps R - r_m from being 0 below: when r_m reaches R, no d gets to
  // the second branch.
  if (d <= r_m) {
    alpha = 1.0f / (1.0f + scale) - 1.0f;
  } else if (d <= R) {
    const float percent = (R - d) / (R - r_m);
    // With R = 2, r = 1 and r_m = 1.5, d = 1.75 gives percent 0.5 and alpha 1.5 / 1.75 - 1, about
    // -0.14.
    alpha = (R - percent * (R - r)) / d - 1.0f;
  }
  // Alpha is a plain factor along the ray from the centre, so it applies to the untransformed
  // offset and nothing has to be rotated back.
  return {offset * alpha, 1};
}

}  // namespace glimmora::facelift
