#pragma once
// The presence rule of the presence event nodes (faces, cat faces, planes): which exec output an
// event runs. A present object runs "OnTrigger" (1) on every event, or with "isEdge" only on the
// event it appears; one that goes runs "OnRelease" (2) once; anything else runs nothing (0).
#include <cstdint>

namespace glimmora::blueprint {

struct PresenceRule {
  static constexpr std::int64_t BREAK = 0;
  static constexpr std::int64_t TRIGGER = 1;
  static constexpr std::int64_t RELEASE = 2;

  // The exec output of one event, lastDetect carried from the event before.
  static std::int64_t Next(bool present, bool isEdge, bool& lastDetect) {
    if (present) {
      const bool appearance = !lastDetect;
      lastDetect = true;
      return !isEdge || appearance ? TRIGGER : BREAK;
    }
    if (!lastDetect) return BREAK;
    lastDetect = false;
    return RELEASE;
  }

  // Applies one event; answers the exec output it chose.
  std::int64_t Apply(bool present) { return nextExecIdx = Next(present, isEdge, lastDetect); }
  void Reset() {
    lastDetect = false;
    nextExecIdx = BREAK;
  }

  bool isEdge = false;
  bool lastDetect = false;
  std::int64_t nextExecIdx = BREAK;
};

}  // namespace glimmora::blueprint
