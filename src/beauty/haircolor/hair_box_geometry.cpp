/*
 * Turns a hair box into quad corners and a texture window with stateless functions;
 * AxisAlignedCorners feeds calculateRotateBbox, whose corners go through convertVector one by one.
 */
#include "beauty/haircolor/hair_box_geometry.h"

#include <algorithm>
#include <cmath>

namespace glimmora::beauty::haircolor {

BoxCorners AxisAlignedCorners(const maths::vector4& bbox) {
  const float x = bbox.x, y = bbox.y, w = bbox.z, h = bbox.w;
  return {{x, y}, {x, y + h}, {x + w, y}, {x + w, y + h}};
}

BoxCorners calculateRotateBbox(const BoxCorners& box, double roll) {
  if (roll == 0) return box;
  // Rolls from -90 to 90 fold into a turn of 0 to 90 degrees, so one set of formulas serves both
  // signs: 30 gives 60, -30 gives 30.
  const double theta = (roll < 0 ? -roll : 90.0 - roll) * kHairBoxPi / 180.0;
  const double c = std::cos(theta), s = std::sin(theta);
  const double W = box.right_bottom.x - box.left_bottom.x;
  const double H = box.left_bottom.y - box.left_top.y;
  const auto point = [](double x, double y) {
    return maths::vector2(static_cast<float>(x), static_cast<float>(y));
  };
  const maths::vector2 p1 = point(box.left_top.x + W * s * s, box.left_top.y - W * s * c);
  const maths::vector2 p2 = point(box.right_top.x + H * s * c, box.right_top.y + H * s * s);
  const maths::vector2 p3 = point(box.right_bottom.x - W * s * s, box.right_bottom.y + W * s * c);
  const maths::vector2 p4 = point(box.left_bottom.x - H * s * c, box.left_bottom.y - H * s * s);
  // The topmost point p1 is the left top for a negative roll but the right top for a positive one.
  if (roll < 0) return {p1, p4, p2, p3};
  return {p4, p3, p1, p2};
}

maths::vector2 convertVector(const maths::vector2& pixel, const maths::vector2& mask_size) {
  return {2.0f * pixel.x / mask_size.x - 1.0f, 1.0f - 2.0f * pixel.y / mask_size.y};
}

TextureWindow WindowOf(double scale, const maths::vector2& uv) {
  const double half = 0.5 * scale;
  // The shift is halved because the texture spans 0 to 1: scale 0.5 with U 0.5 centres on 0.75 and
  // gives 0.5 to 1.
  const double cu = 0.5 + 0.5 * uv.x, cv = 0.5 + 0.5 * uv.y;
  return {static_cast<float>(std::max(cu - half, 0.0)), static_cast<float>(std::min(cu + half, 1.0)),
          static_cast<float>(std::max(cv - half, 0.0)), static_cast<float>(std::min(cv + half, 1.0))};
}

}  // namespace glimmora::beauty::haircolor
