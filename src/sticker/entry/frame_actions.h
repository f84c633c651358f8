#pragma once
// What the frame paths of the sticker entry and the makeup loader read alike from a frame's actions,
// and where they put a head target that has no face.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "detection_sources/videodecet.h"
#include "maths/maths.h"

namespace glimmora::sticker {

// Where a head target without a face is put, out of every view, and the rotation it keeps there.
inline const maths::vector3 kFarPosition(-10000.0f, -10000.0f, -10000.0f);
inline const maths::Quaternion kIdentityRotation(1.0f, 0.0f, 0.0f, 0.0f);
// Hand gestures have codes from 2^9 up.
inline constexpr std::int64_t kFirstGestureCode = 512;

// Person i's action list (counted from 0), or null when the frame has none for them.
inline const detection_sources::ActionList* PersonList(const detection_sources::PersonActions& actions,
                                                       std::size_t i) {
  return i < actions.size() ? &actions[i] : nullptr;
}

// The trigger codes of a list's actions, in order.
inline std::vector<std::int64_t> CodesOf(const detection_sources::ActionList* list) {
  std::vector<std::int64_t> codes;
  if (list)
    for (const auto& action : *list)
      if (action) codes.push_back(action->GetActionID());
  return codes;
}

}  // namespace glimmora::sticker
