/*
 * Boxes the outline of a face and draws it as a square mask. EstimateFaceSegment reads the outline
 * landmarks and measures their box, FaceMaskPixels stretches that outline over the mask, and
 * Corners gives the same box as points. Nothing is kept between calls, and the box follows the
 * image axes whatever the face's roll.
 */
#include "platform/vision/face_segment_estimate.h"

#include <algorithm>
#include <cmath>

#include "maths/polygon.h"
#include "value/table.h"

namespace glimmora::vision {
namespace {

std::vector<int> OutlineLandmarks() {
  std::vector<int> outline;
  for (int n = 0; n <= 32; ++n) outline.push_back(n);
  for (int n = 42; n >= 33; --n) outline.push_back(n);
  return outline;
}

}  // namespace

std::array<float, 8> FaceSegmentEstimate::Corners() const {
  const maths::vector2 end = position + size;
  return {position.x, position.y, end.x, position.y, position.x, end.y, end.x, end.y};
}

std::optional<FaceSegmentEstimate> EstimateFaceSegment(const RecognitionComponent& recognition,
                                                       std::int64_t person) {
  const value::TablePtr list =
      recognition.GetResultByTypeAndBodyIdx(RecognitionComponent::cvFace, person).asTable();
  if (!list) return std::nullopt;
  FaceSegmentEstimate estimate;
  // Numbers missing beyond landmark 42 (places 85 and 86 in the list) do not matter here, while
  // one missing among these 43 landmarks makes the face absent.
  for (int n : OutlineLandmarks()) {
    const std::optional<double> x = list->get(value::Int(2 * n + 1)).asNumber();
    const std::optional<double> y = list->get(value::Int(2 * n + 2)).asNumber();
    if (!x || !y) return std::nullopt;
    estimate.outline.emplace_back(static_cast<float>(*x), static_cast<float>(*y));
  }
  maths::vector2 low = estimate.outline.front(), high = low;
  for (const maths::vector2& p : estimate.outline) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  estimate.position = low;
  estimate.size = high - low;
  return estimate;
}

std::vector<std::uint8_t> FaceMaskPixels(const FaceSegmentEstimate& estimate, double featherRadius) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kFaceMaskSide * kFaceMaskSide * 4), 0);
  // A box without width or height gives an all-0 mask, which also keeps the division below from a
  // zero size.
  if (estimate.size.x <= 0 || estimate.size.y <= 0) return pixels;
  // The outline in mask pixels.
  std::vector<maths::vector2> outline;
  for (const maths::vector2& p : estimate.outline)
    outline.push_back((p - estimate.position) / estimate.size * static_cast<float>(kFaceMaskSide));
  for (int row = 0; row < kFaceMaskSide; ++row) {
    for (int column = 0; column < kFaceMaskSide; ++column) {
      const maths::vector2 centre(column + 0.5f, row + 0.5f);
      if (!maths::InsidePolygon(outline, centre)) continue;
      float alpha = 1.0f;
      // The distance is taken after each axis was stretched by itself: with radius 4, a pixel 1
      // inside the outline gets 0.25, stored as 64.
      if (featherRadius > 0)
        alpha = std::min(1.0f,
                         maths::DistanceToPolygonEdges(outline, centre) / static_cast<float>(featherRadius));
      const auto value = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
      std::fill_n(pixels.begin() + (row * kFaceMaskSide + column) * 4, 4, value);
    }
  }
  return pixels;
}

}  // namespace glimmora::vision
