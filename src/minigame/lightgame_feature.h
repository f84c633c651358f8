#pragma once
// The mini-game host `lightgame` of the runtime as the camera entry's mini-game feature: the main
// camera's engine node from start-up goes to every game it loads; recording reaches the game through
// the entry's record relay.
#include <memory>

#include "feature/feature_module.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::minigame {

std::unique_ptr<feature::FeatureModule> MakeLightGameFeature(runtime::Runtime& runtime);

}  // namespace glimmora::minigame
