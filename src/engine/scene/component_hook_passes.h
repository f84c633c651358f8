#pragma once
// The two passes of the per-scene component hook registry that a scene's update runs: the update
// pass after the engine's own OnUpdate and the late pass after its OnLateUpdate, each with the scene
// and the frame time. The component-wrapper installation step sets them (the registry keys its hook
// lists by scene without owning the scene); until then they are empty and the scene update skips
// them.
#include <functional>
#include <memory>

#include "engine/layer/tamrixcore_names.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::engine {

struct ComponentHookPasses {
  std::function<void(const std::shared_ptr<Scene>&, double)> update;
  std::function<void(const std::shared_ptr<Scene>&, double)> late;
};

// The passes in force (one set per runtime).
ComponentHookPasses& SceneHookPasses(runtime::Runtime& runtime);

}  // namespace glimmora::engine
