/*
 * Maps ids of the three numberings to list indices; the list's length alone decides which points
 * exist, and PointAt reads through the same check.
 */
#include "facelift/landmarks.h"

namespace glimmora::facelift {

std::optional<LandmarkLayout> LayoutOf(std::size_t length) {
  switch (length) {
    case 106:
    case 129:
    case 240:
    case 263:
      // The enumerators' values are the lengths themselves, so the cast needs no table.
      return static_cast<LandmarkLayout>(length);
    default:
      return std::nullopt;
  }
}

bool HasExtraPoints(std::size_t length) {
  return length == 240 || length == 263;
}

bool HasForeheadPoints(std::size_t length) {
  return length == 129 || length == 263;
}

std::optional<std::size_t> IndexIn(std::size_t length, LandmarkId id) {
  if (id.value < 0 || static_cast<std::size_t>(id.value) >= kLandmarkCount) return std::nullopt;
  // A list shorter than 106 still answers the ids it reaches; its length need not be a known
  // layout.
  if (static_cast<std::size_t>(id.value) >= length) return std::nullopt;
  return static_cast<std::size_t>(id.value);
}

std::optional<std::size_t> IndexIn(std::size_t length, ExtraId id) {
  if (!HasExtraPoints(length) || id.value < 0 || static_cast<std::size_t>(id.value) >= kExtraCount)
    return std::nullopt;
  return kLandmarkCount + static_cast<std::size_t>(id.value);
}

std::optional<std::size_t> IndexIn(std::size_t length, ForeheadId id) {
  if (!HasForeheadPoints(length) || id.value < 0 || static_cast<std::size_t>(id.value) >= kForeheadCount)
    return std::nullopt;
  // Extra points, where present, come first: forehead id 2 is index 108 of 129 points but 242 of
  // 263.
  const std::size_t first = length == 129 ? kLandmarkCount : kLandmarkCount + kExtraCount;
  return first + static_cast<std::size_t>(id.value);
}

Point PointAt(const LandmarkList& keypoints, LandmarkId id) {
  const auto index = IndexIn(keypoints.size(), id);
  return index ? keypoints[*index] : Point(0.0f);
}

}  // namespace glimmora::facelift
