/*
 * Turns the strengths of the reshaper's types into a list of radial lenses for one face, then
 * answers, point by point, where the picture is to be read. The constructor does the landmark work
 * once, so Sample has just the lenses to sum for each mesh vertex. A lens with scale 0 counts as a
 * push lens.
 */
#include "platform/face/reshape_types.h"

#include <algorithm>
#include <cmath>

namespace glimmora::face {
namespace {

float Distance(maths::vector2 a, maths::vector2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

maths::vector2 Mean(const std::vector<maths::vector2>& points, int first, int last) {
  maths::vector2 sum(0.0f);
  for (int i = first; i <= last; ++i) sum += points[static_cast<std::size_t>(i)];
  return sum * (1.0f / static_cast<float>(last - first + 1));
}

float Falloff(float distance, float radius) {
  if (!(radius > 0) || distance >= radius) return 0.0f;
  const float t = distance / radius;
  // Falls smoothly from 1 at the centre to 0 at the edge, so a lens ends without a seam; at half
  // the radius the weight is (1 - 0.25)^2 = 0.5625.
  return (1 - t * t) * (1 - t * t);
}

}  // namespace

double ReshapeTypes::Range(int type) {
  switch (type) {
    case kEyes:
      return 220;
    case kFace:
      return 140;
    case kNose:
      return 100;
    case kMouth:
      return 50;
    default:
      return 0;
  }
}

ReshapeLenses::ReshapeLenses(const std::vector<maths::vector2>& p,
                             const std::array<double, ReshapeTypes::kLast + 1>& strengths) {
  if (p.size() < 106) return;
  const auto strength = [&](int type) {
    return static_cast<float>(std::clamp(strengths[static_cast<std::size_t>(type)], -1.0, 1.0));
  };
  const float width = Distance(p[0], p[32]);
  if (const float eyes = strength(ReshapeTypes::kEyes); eyes != 0) {
    Scale(Mean(p, 52, 57), 0.9f * Distance(p[52], p[55]), 0.25f * eyes);
    Scale(Mean(p, 58, 63), 0.9f * Distance(p[58], p[61]), 0.25f * eyes);
  }
  if (const float face = strength(ReshapeTypes::kFace); face != 0) {
    const maths::vector2 tip = p[46];
    // On a face 200 pixels wide, full strength gives each contour point a lens of radius 44 that
    // moves the sample 14 pixels away from the nose tip.
    for (int i = 3; i <= 29; ++i) {
      const maths::vector2 c = p[static_cast<std::size_t>(i)];
      const float d = Distance(c, tip);
      if (!(d > 0)) continue;
      // The content outside the contour comes in: the point samples further out.
      lenses_.push_back({c, 0.22f * width, 0.0f, (c - tip) * (0.07f * width * face / d)});
    }
  }
  // The negative scale samples further from the tip, which narrows the nose; the small addition
  // keeps the radius above 0 when points 80 and 81 coincide.
  if (const float nose = strength(ReshapeTypes::kNose); nose != 0)
    Scale(p[46], 1.2f * Distance(p[80], p[81]) + 1e-3f, -0.3f * nose);
  if (const float mouth = strength(ReshapeTypes::kMouth); mouth != 0)
    Scale(Mean(p, 84, 103), 0.8f * Distance(p[84], p[90]), 0.25f * mouth);
}

void ReshapeLenses::Scale(maths::vector2 centre, float radius, float scale) {
  if (radius > 0) lenses_.push_back({centre, radius, scale, maths::vector2(0.0f)});
}

maths::vector2 ReshapeLenses::Sample(maths::vector2 point) const {
  maths::vector2 scaled(0.0f), pushed(0.0f);
  float pushWeight = 0.0f;
  for (const Lens& lens : lenses_) {
    const float weight = Falloff(Distance(point, lens.centre), lens.radius);
    if (weight == 0) continue;
    // A magnifying scale lens samples nearer the centre.
    scaled -= (point - lens.centre) * (lens.scale * weight);
    pushed += lens.push * weight;
    // Two push weights of 0.8 sum to 1.6, so the summed pushes are divided by 1.6; a sum up to 1
    // leaves them whole, and the outer edge still fades out.
    if (lens.scale == 0) pushWeight += weight;
  }
  // Overlapping push lenses (the jaw's) share their pull rather than adding it up.
  return point + scaled + pushed * (1.0f / std::max(1.0f, pushWeight));
}

}  // namespace glimmora::face
