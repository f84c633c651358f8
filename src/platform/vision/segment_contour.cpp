/*
 * Takes a coverage mask, shows it on the mask texture and traces its outline on request.
 * SetMaskCoverage stores the bytes with their size; GetContour later has ContourPoints trace those
 * bytes with the settings of that moment and flattens the points into one list.
 */
#include <string>

#include "platform/corelib/log.h"
#include "platform/vision/segment_components.h"

namespace glimmora::vision {

bool SegmentComponent::SetMaskCoverage(int width, int height, std::vector<std::uint8_t> coverage) {
  // The sign tests come first, so the casts never see a negative size, and widening before the
  // product avoids an int overflow.
  if (width < 1 || height < 1 ||
      coverage.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    corelib::LogError("SegmentComponent: a mask of " + std::to_string(width) + " x " +
                      std::to_string(height) + " with " + std::to_string(coverage.size()) +
                      " bytes is not taken");
    return false;
  }
  std::vector<std::uint8_t> pixels(coverage.size() * 4);
  // Byte i fills bytes 4i to 4i + 3: a coverage of 128 at index 2 sets bytes 8 to 11 to 128.
  for (std::size_t i = 0; i < coverage.size(); ++i)
    for (std::size_t c = 0; c < 4; ++c) pixels[4 * i + c] = coverage[i];
  // Without a mask texture the coverage is still stored below, so contours do not depend on the
  // texture.
  if (mask_) FeedTexture(mask_, {static_cast<float>(width), static_cast<float>(height)}, std::move(pixels));
  coverage_ = std::move(coverage);
  coverageWidth_ = width;
  coverageHeight_ = height;
  return true;
}

std::vector<ContourPoint> SegmentComponent::ContourPoints() const {
  const ContourSettings settings{.colorNum = static_cast<int>(ColorNum),
                                 .density = Density,
                                 .dilate = DilateFactor,
                                 .inContour = EnableInContour,
                                 .randomColor = EnableRandomColor};
  return TraceMaskContour(coverage_, coverageWidth_, coverageHeight_, settings);
}

value::Value SegmentComponent::GetContour(std::int64_t id) const {
  value::TablePtr list = value::Table::Make();
  // The id only opens access: after two InitContour calls, 1 and 2 give the same outline and 3 the
  // empty list.
  if (id < 1 || id > contours_ || coverage_.empty()) return value::Value(list);
  const std::vector<ContourPoint> points = ContourPoints();
  std::int64_t at = 1;
  const auto push = [&](float x, float y) {
    list->rawset(value::Int(at++), value::Value(maths::vector2(x, y)));
  };
  push(static_cast<float>(points.size()), 0.0f);
  push(static_cast<float>(coverageHeight_), static_cast<float>(coverageWidth_));
  // Point k, counted from 0, starts at entry 3 + 3k, so two points fill the list up to entry 8.
  for (const ContourPoint& point : points) {
    push(point.centre.x, point.centre.y);
    push(point.direction.x, point.direction.y);
    push(static_cast<float>(point.textureIndex), 0.0f);
  }
  return value::Value(list);
}

}  // namespace glimmora::vision
