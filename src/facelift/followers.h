#pragma once
// The moves a lens module records at its key landmarks, and the follower maps that hand them on: a
// follower receives its source's recorded move times the map's factor. A follower the list's layout
// does not hold (an extra point of a list without them) receives nothing.
#include <map>
#include <span>

#include "facelift/displacement_list.h"
#include "facelift/landmark_tables.h"

namespace glimmora::facelift {

// Moves by landmark id; recording again under an id replaces the earlier move.
using RecordedMoves = std::map<int, Point>;

template <class FollowerId>
void AddFollowers(std::span<const Follower<FollowerId>> map, std::span<const float> factors,
                  const RecordedMoves& moves, DisplacementList& keypointsDisplacement) {
  for (std::size_t i = 0; i < map.size() && i < factors.size(); ++i) {
    const auto found = moves.find(map[i].source.value);
    if (found != moves.end()) keypointsDisplacement.Add(map[i].follower, found->second * factors[i]);
  }
}

// Adds each recorded move at its own landmark.
void AddRecorded(const RecordedMoves& moves, DisplacementList& keypointsDisplacement);

}  // namespace glimmora::facelift
