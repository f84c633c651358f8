#pragma once
// MorphSchedule: what both face-morph renderers keep of their timeline: the slot record (which
// picture each slot holds), the stores of pictures and landmarks, the picture list and its
// boundaries (morph_timeline.h), and the default show and transition times.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "avatar/facemorph/morph_pictures.h"

namespace glimmora::avatar::facemorph {

struct MorphSchedule {
  MorphSchedule(double defaultMorphTime, double defaultShowTime)
      : defaultMorphInterval(defaultMorphTime), defaultShowInterval(defaultShowTime) {}

  // Replaces both stores.
  void SetMorphTextureInfos(MorphImages images, MorphLandmarks landmarks);

  std::map<int, std::int64_t> curTexid;
  MorphImages imagelist;
  MorphLandmarks landmarklist;
  std::vector<std::int64_t> indiceslist;
  std::vector<double> interval;
  double defaultMorphInterval = 0;
  double defaultShowInterval = 0;

 protected:
  // Empties the slot record, both stores, the picture list and the boundaries.
  void ClearSchedule();
  // False when a list is missing; else keeps the picture list and builds the boundaries.
  bool Schedule(const std::optional<std::vector<std::int64_t>>& indices,
                const std::optional<std::vector<double>>& showTimes,
                const std::optional<std::vector<double>>& transitionTimes);
};

}  // namespace glimmora::avatar::facemorph
