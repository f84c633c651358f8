#pragma once
// The particle manipulators' vocabulary (the module "lightgame.manipulatepartical.defined").
#include <cstdint>

namespace glimmora::minigame::manipulatepartical {

// The most persons a game places targets for; read by nothing.
inline constexpr std::int64_t max_head_target_count = 3;

// The kinds of sound a manipulator asks its controller for (soundcontrol::Play).
namespace soundType {
inline constexpr std::int64_t SoundDectect = 1;  // while the trigger is seen
inline constexpr std::int64_t SoundSilence = 2;  // while it is not
}  // namespace soundType

// How many times each kind plays; 0 and 1 both mean endlessly (a loop flag is set only above 1).
namespace soundLoopCount {
inline constexpr std::int64_t SoundDetectLoop = 1;
inline constexpr std::int64_t SoundSilenceLoop = 0;
}  // namespace soundLoopCount

}  // namespace glimmora::minigame::manipulatepartical
