/*
 * Hands each map entry to the displacement list as one Add, in ascending landmark id.
 */
#include "facelift/followers.h"

namespace glimmora::facelift {

void AddRecorded(const RecordedMoves& moves, DisplacementList& keypointsDisplacement) {
  for (const auto& [id, move] : moves) keypointsDisplacement.Add(LandmarkId(id), move);
}

}  // namespace glimmora::facelift
