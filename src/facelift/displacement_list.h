#pragma once
// DisplacementList: one displacement {dx, dy} per point of a landmark list, all zero when it is made.
// Warp modules only add to it, so the order in which they run does not change the sum. The entry of
// a point is the offset from the point to where the image warp samples at it (the warp is a backward
// map); the warped point is the point minus its entry, a first-order inverse of the image warp.
//
// Adding by id goes through the list's layout (landmarks.h): an id the layout does not hold (an extra
// point of a 106-point list) adds nothing, and so does an index past the end.
#include <cstddef>
#include <span>
#include <vector>

#include "facelift/landmarks.h"

namespace glimmora::facelift {

class DisplacementList {
 public:
  // Zero entries for a landmark list of that length.
  explicit DisplacementList(std::size_t length) : entries_(length, Point(0.0f, 0.0f)) {}

  void Add(std::size_t index, Point displacement);
  void Add(LandmarkId id, Point displacement);
  void Add(ExtraId id, Point displacement);
  void Add(ForeheadId id, Point displacement);
  // Adds each entry of a list of the same length (a module's own scratch list); a list of another
  // length adds over the indices both have.
  void AddAll(std::span<const Point> displacements);

  std::size_t size() const { return entries_.size(); }
  const Point& operator[](std::size_t index) const { return entries_[index]; }
  std::span<const Point> entries() const { return entries_; }

 private:
  std::vector<Point> entries_;
};

// The landmarks moved by the summed displacements: each point minus its entry (points without an
// entry stay where they are).
LandmarkList WarpedLandmarks(const LandmarkList& keypoints, const DisplacementList& displacements);

}  // namespace glimmora::facelift
