#pragma once
// The mini-game host's vocabulary (the module "lightgame.defined" game scripts require).
#include <cstdint>

namespace glimmora::minigame::defined {

// The most persons a game places targets for; the host itself reads it nowhere.
inline constexpr std::int64_t max_head_target_count = 3;

}  // namespace glimmora::minigame::defined
