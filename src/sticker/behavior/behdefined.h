#pragma once
// behdefined (module glimmora.behavior.behdefined): the vocabulary of the version-1 trigger logic.
// `NULL` is a macro in C++, so the value 0 of each group stands as NULL_STATE, NULL_EVENT,
// NULL_TRIGGER and NULL_TARGET (stored name "NULL").
#include <array>
#include <cstdint>
#include <string_view>

#include "detection_defined/defined.h"

namespace glimmora::sticker::behdefined {

// The trigger tree's file, a resource of the runtime (its first entry is used).
inline constexpr std::array<std::string_view, 1> behaviorPath = {
    "docs:glimmora/behaviortree/behaviortree.json"};

// An element's trigger state, numbered from 0.
namespace stateType {
enum : int { NULL_STATE, PausedInFirst, Playing, Paused, PausedInLast, Invisible };
}  // namespace stateType

// Events the nodes record on an element (AddEvent), numbered from 0; the element empties its list at
// its next update.
namespace eventType {
enum : int { NULL_EVENT, Begin, Play, Pause, End, Hide };
}  // namespace eventType

// Detection codes: detection's trigger codes under their names (the filter reads NULL_TRIGGER, the
// mini-game OpenMouth).
namespace triggerType {
using namespace detection_defined::triggerType;
inline constexpr std::int64_t NULL_TRIGGER = detection_defined::triggerType::Null;
}  // namespace triggerType

// The element kind that 2D parts, face overlays and sounds record on themselves, numbered from 0.
namespace targetType {
enum : int { NULL_TARGET, Sticker2D, Facechange, Deformation, Sticker3D, Music };
}  // namespace targetType

}  // namespace glimmora::sticker::behdefined
