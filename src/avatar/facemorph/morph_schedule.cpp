/*
 * Fills and empties the timeline state the renderers share; Schedule reads the default times, so
 * they must be set before it runs.
 */
#include "avatar/facemorph/morph_schedule.h"

#include <utility>

#include "avatar/facemorph/morph_timeline.h"

namespace glimmora::avatar::facemorph {

// Call this after InitMorph, which empties the stores. The slot record is untouched, so a slot
// already holding a picture number keeps its texture even if a new image arrives under that
// number.
void MorphSchedule::SetMorphTextureInfos(MorphImages images, MorphLandmarks landmarks) {
  imagelist = std::move(images);
  landmarklist = std::move(landmarks);
}

void MorphSchedule::ClearSchedule() {
  curTexid.clear();
  imagelist.clear();
  landmarklist.clear();
  indiceslist.clear();
  interval.clear();
}

bool MorphSchedule::Schedule(const std::optional<std::vector<std::int64_t>>& indices,
                             const std::optional<std::vector<double>>& showTimes,
                             const std::optional<std::vector<double>>& transitionTimes) {
  if (!indices || !showTimes || !transitionTimes) return false;
  indiceslist = *indices;
  interval = MorphBoundaries(indiceslist.size(), *showTimes, *transitionTimes, defaultShowInterval,
                             defaultMorphInterval);
  return true;
}

}  // namespace glimmora::avatar::facemorph
