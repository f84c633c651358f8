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

// An element's trigger state.
namespace stateType {
inline constexpr int NULL_STATE = 0;
inline constexpr int PausedInFirst = 1;
inline constexpr int Playing = 2;
inline constexpr int Paused = 3;
inline constexpr int PausedInLast = 4;
inline constexpr int Invisible = 5;
}  // namespace stateType

// Events the nodes record on an element (AddEvent); the element empties its list at its next update.
namespace eventType {
inline constexpr int NULL_EVENT = 0;
inline constexpr int Begin = 1;
inline constexpr int Play = 2;
inline constexpr int Pause = 3;
inline constexpr int End = 4;
inline constexpr int Hide = 5;
}  // namespace eventType

// Detection codes: detection's trigger codes under their names (the filter reads NULL_TRIGGER, the
// mini-game OpenMouth).
namespace triggerType {
using namespace detection_defined::triggerType;
inline constexpr std::int64_t NULL_TRIGGER = detection_defined::triggerType::Null;
}  // namespace triggerType

// The element kind that 2D parts, face overlays and sounds record on themselves.
namespace targetType {
inline constexpr int NULL_TARGET = 0;
inline constexpr int Sticker2D = 1;
inline constexpr int Facechange = 2;
inline constexpr int Deformation = 3;
inline constexpr int Sticker3D = 4;
inline constexpr int Music = 5;
}  // namespace targetType

}  // namespace glimmora::sticker::behdefined
