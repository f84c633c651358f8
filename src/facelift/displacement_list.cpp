/*
 * Sums displacements into one entry per point, then subtracts the sums from a landmark list to get
 * the moved points. Each Add checks its position against the entry count and drops what does not
 * fit.
 */
#include "facelift/displacement_list.h"

#include <algorithm>

namespace glimmora::facelift {

void DisplacementList::Add(std::size_t index, Point displacement) {
  if (index < entries_.size()) entries_[index] += displacement;
}

void DisplacementList::Add(LandmarkId id, Point displacement) {
  // The entry count alone tells IndexIn the layout, so this list must be as long as the landmark
  // list it serves.
  if (auto index = IndexIn(entries_.size(), id)) entries_[*index] += displacement;
}

void DisplacementList::Add(ExtraId id, Point displacement) {
  if (auto index = IndexIn(entries_.size(), id)) entries_[*index] += displacement;
}

void DisplacementList::Add(ForeheadId id, Point displacement) {
  if (auto index = IndexIn(entries_.size(), id)) entries_[*index] += displacement;
}

void DisplacementList::AddAll(std::span<const Point> displacements) {
  const std::size_t count = std::min(entries_.size(), displacements.size());
  for (std::size_t i = 0; i < count; ++i) entries_[i] += displacements[i];
}

LandmarkList WarpedLandmarks(const LandmarkList& keypoints, const DisplacementList& displacements) {
  LandmarkList warped = keypoints;
  const std::size_t count = std::min(warped.size(), displacements.size());
  // A point at x = 100 whose entry sums to 3 moves to 97.
  for (std::size_t i = 0; i < count; ++i) warped[i] -= displacements[i];
  return warped;
}

}  // namespace glimmora::facelift
