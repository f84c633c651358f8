#pragma once
// EffectInputs: what the effect nodes read of the frame, a service of the runtime
// (`runtime::Current().Get<EffectInputs>()`). The detection layer (or a test) fills it each frame.
//
// - faces: the face records in detection order, person 1 first; absent when the source gives none.
// - actions: one list value of ActionRecord handles per person, same index as the faces.
// - postures: the head pose per face, in face order; the default solver gives none.
// - volume / cachedVolume: the sound module's current level and the level kept by the last refresh;
//   refreshVolume, when the sound module is wired in, refreshes the module's own cached level and
//   answers it (without it the refresh keeps `volume`).
// - requestedActions: the detection codes that nodes asked detection to watch for, until the owner
//   hands them to detection.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "maths/maths.h"
#include "value/value.h"

namespace glimmora::detection_defined {

struct Posture {
  maths::vector3 position{0.0f, 0.0f, -1.0f};
  maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct EffectInputs {
  using PoseSolver =
      std::function<std::vector<Posture>(const std::vector<value::Value>& faces, const value::Value& camera)>;

  std::optional<std::vector<value::Value>> faces;
  std::vector<value::Value> actions;
  PoseSolver solvePostures;
  double volume = 0.0;
  double cachedVolume = 0.0;
  std::function<double()> refreshVolume;
  std::vector<std::int64_t> requestedActions;

  std::vector<Posture> Postures(const std::vector<value::Value>& faceList, const value::Value& camera) const {
    return solvePostures ? solvePostures(faceList, camera) : std::vector<Posture>{};
  }
  void ResetVolume() { cachedVolume = refreshVolume ? refreshVolume() : volume; }
};

}  // namespace glimmora::detection_defined
