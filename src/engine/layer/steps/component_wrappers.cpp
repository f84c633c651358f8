#include "engine/components/component_wrappers.h"
#include "engine/layer/installation_steps.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/scene/component_hook_passes.h"
#include "runtime/runtime.h"

namespace glimmora::engine {

// The per-scene component hook registry: the scene update runs its update pass after the engine's
// own OnUpdate and its late pass after the engine's OnLateUpdate (see InstallSceneOperations).
void InstallComponentHookRegistry(runtime::Runtime& runtime) {
  components::HookRegistry& registry = runtime.Get<components::HookRegistry>();
  ComponentHookPasses& passes = SceneHookPasses(runtime);
  passes.update = [&registry](const std::shared_ptr<Scene>& scene, double timespan) {
    registry.Update(scene, timespan);
  };
  passes.late = [&registry](const std::shared_ptr<Scene>& scene, double timespan) {
    registry.LateUpdate(scene, timespan);
  };
}

// The component wrappers, in their fixed load order (once per process: a test or host that
// installed them before the layer loads keeps its installation).
void InstallComponentExtensions(runtime::Runtime& runtime) {
  components::InstallComponentWrappers(runtime);
}

}  // namespace glimmora::engine
