/*
 * Turns the 106 landmarks of a face into the upright outline of a chosen part, then into a pixel
 * mask. EstimateFacePart picks, grows and uprights the outline and records its rectangle, pivot
 * and roll; FacePartMask fills that outline and uses the same values to find each mask pixel's
 * place in the source image. No state is kept between calls. FaceRoll, FaceWidth and
 * FaceSkinSquares index the landmarks directly, so they need the full list.
 */
#include "platform/vision/face_part_estimate.h"

#include <algorithm>
#include <cmath>

#include "maths/polygon.h"
#include "platform/vision/segment_components.h"
#include "value/table.h"

namespace glimmora::vision {
namespace {

using Loop = std::vector<int>;

constexpr int kMaxMaskSide = 256;

// Both ends are included and a negative step counts down: Range(67, 64, -1) gives 67, 66, 65, 64.
// The step must not be 0.
Loop Range(int first, int last, int step = 1) {
  Loop loop;
  for (int n = first; step > 0 ? n <= last : n >= last; n += step) loop.push_back(n);
  return loop;
}

Loop Join(Loop a, const Loop& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<maths::vector2> Points(const std::vector<maths::vector2>& landmarks, const Loop& loop) {
  std::vector<maths::vector2> points;
  for (int n : loop) points.push_back(landmarks[static_cast<std::size_t>(n)]);
  return points;
}

float Cross(const maths::vector2& o, const maths::vector2& a, const maths::vector2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain.
std::vector<maths::vector2> ConvexHull(std::vector<maths::vector2> points) {
  std::sort(points.begin(), points.end(), [](const maths::vector2& a, const maths::vector2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  if (points.size() < 3) return points;
  std::vector<maths::vector2> hull(2 * points.size());
  std::size_t k = 0;
  for (const maths::vector2& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // The way back starts at the last point but one, since the last already ends the first chain; t
  // keeps the pops from reaching into that chain.
  for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The second chain ends on the starting point again, so that repeat is dropped. Points that all
  // lie on one line leave two, which EstimateFacePart refuses.
  hull.resize(k - 1);
  return hull;
}

// Gives 43 points: positions 0 to 32 are landmarks 0 to 32, positions 33 to 42 are landmarks 42
// down to 33. The head case relies on this order to move the brows alone.
std::vector<maths::vector2> FullFace(const std::vector<maths::vector2>& landmarks) {
  return Points(landmarks, Join(Range(0, 32), Range(42, 33, -1)));
}

std::optional<std::vector<maths::vector2>> PartOutline(int part,
                                                       const std::vector<maths::vector2>& landmarks) {
  using G = GPUSegmentComponent;
  switch (part) {
    case G::cvGPU_Mask_Left_Eye:
      return Points(landmarks, {52, 53, 72, 54, 55, 56, 73, 57});
    case G::cvGPU_Mask_Right_Eye:
      return Points(landmarks, {58, 59, 75, 60, 61, 62, 76, 63});
    case G::cvGPU_Mask_Left_Brow:
      return Points(landmarks, Join(Range(33, 37), Range(67, 64, -1)));
    case G::cvGPU_Mask_Right_Brow:
      return Points(landmarks, Join(Range(38, 42), Range(71, 68, -1)));
    case G::cvGPU_Mask_Mouth:
      return Points(landmarks, Range(84, 95));
    case G::cvGPU_Mask_Teeth:
      return Points(landmarks, Range(96, 103));
    case G::cvGPU_Mask_Nose:
      return ConvexHull(Points(landmarks, Join(Range(43, 51), Range(78, 83))));
    case G::cvGPU_Mask_FullFace:
      return FullFace(landmarks);
    case G::cvGPU_Mask_Head: {
      std::vector<maths::vector2> outline = FullFace(landmarks);
      // The height is measured before any point moves, so the brow points rise by one common
      // amount: 100 for a face from y 100 to 300.
      float top = outline.front().y, bottom = top;
      for (const maths::vector2& p : outline) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
      // The brows' upper edge (the outline's last eleven points) rises by half the face's height.
      for (std::size_t i = 33; i < outline.size(); ++i) outline[i].y -= (bottom - top) * 0.5f;
      return outline;
    }
    default:
      return std::nullopt;
  }
}

maths::vector2 Rotate(const maths::vector2& v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

maths::vector2 Mean(const std::vector<maths::vector2>& points) {
  maths::vector2 sum(0.0f);
  for (const maths::vector2& p : points) sum += p;
  return sum / static_cast<float>(std::max<std::size_t>(points.size(), 1));
}

// The two sides are limited separately: a 512 x 128 rectangle gives 256 x 128 pixels and loses its
// proportions.
int MaskSide(float size) {
  return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxMaskSide);
}

}  // namespace

std::optional<std::vector<maths::vector2>> FaceLandmarks(const RecognitionComponent& recognition,
                                                         std::int64_t person) {
  const value::TablePtr list =
      recognition.GetResultByTypeAndBodyIdx(RecognitionComponent::cvFace, person).asTable();
  if (!list) return std::nullopt;
  std::vector<maths::vector2> landmarks;
  // x and y alternate in one list counted from 1: landmark 52 lies at 105 and 106, the last one at
  // 211 and 212. One missing number makes the whole face absent.
  for (int n = 0; n < 106; ++n) {
    const std::optional<double> x = list->get(value::Int(2 * n + 1)).asNumber();
    const std::optional<double> y = list->get(value::Int(2 * n + 2)).asNumber();
    if (!x || !y) return std::nullopt;
    landmarks.emplace_back(static_cast<float>(*x), static_cast<float>(*y));
  }
  return landmarks;
}

float FaceRoll(const std::vector<maths::vector2>& landmarks) {
  const maths::vector2 left = (landmarks[52] + landmarks[55]) * 0.5f;
  const maths::vector2 right = (landmarks[58] + landmarks[61]) * 0.5f;
  const maths::vector2 d = right - left;
  // A right eye 10 lower at a distance of 100 across gives about -0.1, and Rotate by that brings
  // the eye line level.
  return -std::atan2(d.y, d.x);
}

std::optional<FacePartEstimate> EstimateFacePart(int part, const std::vector<maths::vector2>& landmarks,
                                                 float contour) {
  if (landmarks.size() < 106) return std::nullopt;
  std::optional<std::vector<maths::vector2>> outline = PartOutline(part, landmarks);
  if (!outline || outline->size() < 3) return std::nullopt;
  FacePartEstimate estimate;
  estimate.roll = FaceRoll(landmarks);
  const maths::vector2 centre = Mean(*outline);
  // Contour 0.5 scales by 1.5. Contour -1 scales by 0 and folds the outline onto its mean point, a
  // zero size for which FacePartMask returns a fully transparent mask.
  const float growth = 1.0f + std::clamp(contour, -1.0f, 1.0f);
  // Upright: undo the face's turn in the image (a turn by -roll, y down) about the mean point.
  for (maths::vector2& p : *outline) p = centre + Rotate((p - centre) * growth, estimate.roll);
  maths::vector2 low = outline->front(), high = low;
  for (const maths::vector2& p : *outline) low = glm::min(low, p), high = glm::max(high, p);
  estimate.position = low;
  estimate.size = high - low;
  // Growing and turning leave the mean point where it was, so it can serve as the pivot.
  estimate.pivot = centre - low;
  for (maths::vector2& p : *outline) p -= low;
  estimate.outline = std::move(*outline);
  return estimate;
}

MaskImage FacePartMask(const FacePartEstimate& estimate, float feathering, const SourceImage& source) {
  const bool coloured = source.pixels && source.width > 0 && source.height > 0 &&
                        source.pixels->size() >= static_cast<std::size_t>(source.width * source.height * 4);
  const maths::vector2 pivot = estimate.position + estimate.pivot;
  MaskImage mask;
  mask.width = MaskSide(estimate.size.x);
  mask.height = MaskSide(estimate.size.y);
  mask.pixels.assign(static_cast<std::size_t>(mask.width * mask.height * 4), 0);
  // A flat rectangle would divide by zero below; the mask returned is still at least 1 x 1, all 0.
  if (estimate.size.x <= 0 || estimate.size.y <= 0) return mask;
  const maths::vector2 scale(static_cast<float>(mask.width) / estimate.size.x,
                             static_cast<float>(mask.height) / estimate.size.y);
  std::vector<maths::vector2> outline;
  for (const maths::vector2& p : estimate.outline) outline.push_back(p * scale);
  // The ramp is in mask pixels: feathering 0.5 on a 100 x 60 mask gives 15, so a pixel 7.5 inside
  // the outline gets 128.
  const float ramp =
      std::clamp(feathering, 0.0f, 1.0f) * 0.5f * static_cast<float>(std::min(mask.width, mask.height));
  for (int row = 0; row < mask.height; ++row) {
    for (int column = 0; column < mask.width; ++column) {
      const maths::vector2 centre(column + 0.5f, row + 0.5f);
      if (!maths::InsidePolygon(outline, centre)) continue;
      const float alpha =
          ramp > 0 ? std::min(1.0f, maths::DistanceToPolygonEdges(outline, centre) / ramp) : 1.0f;
      const auto value = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
      std::uint8_t* out = mask.pixels.data() + (row * mask.width + column) * 4;
      std::fill_n(out, 4, value);
      if (!coloured) continue;
      // The mask pixel's place in the image: upright about the pivot, turned back by the roll.
      const maths::vector2 upright = estimate.position + centre / scale;
      // The turn is undone but not the growth, so a larger contour cuts out more of the image
      // instead of magnifying the part.
      const maths::vector2 at = pivot + Rotate(upright - pivot, -estimate.roll);
      // A grown part can reach past the image; the nearest edge pixel is repeated there.
      const int x = std::clamp(static_cast<int>(std::floor(at.x)), 0, source.width - 1);
      const int y = std::clamp(static_cast<int>(std::floor(at.y)), 0, source.height - 1);
      std::copy_n(source.pixels->data() + (y * source.width + x) * 4, 3, out);
    }
  }
  return mask;
}

float FaceWidth(const std::vector<maths::vector2>& landmarks) {
  return glm::length(landmarks[32] - landmarks[0]);
}

std::vector<maths::vector4> FaceSkinSquares(const std::vector<maths::vector2>& landmarks) {
  const float side = FaceWidth(landmarks) * 0.2f;
  // The squares stay parallel to the image axes whatever the roll, and GetFaceSkins numbers them
  // from 1 in this order.
  const maths::vector2 centres[] = {
      (landmarks[4] + landmarks[82]) * 0.5f,
      (landmarks[28] + landmarks[83]) * 0.5f,
      landmarks[43] + (landmarks[43] - landmarks[46]),
      (landmarks[16] + landmarks[93]) * 0.5f,
  };
  std::vector<maths::vector4> squares;
  for (const maths::vector2& c : centres)
    squares.emplace_back(c.x - side * 0.5f, c.y - side * 0.5f, side, side);
  return squares;
}

}  // namespace glimmora::vision
