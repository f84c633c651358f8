/*
 * Puts the render services into a runtime and connects the wrappers' default scene to the engine's
 * scene manager. The library record ties this install step to the libraries it builds on.
 */
#include "render/install.h"

#include "engine/install.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/install.h"
#include "platform/videoprocess/install.h"
#include "render/filter/filter_queue.h"
#include "render/frames/historical_frame.h"
#include "render/nodes/default_scene.h"
#include "render/particles/particle_update_service.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::render {

constexpr runtime::Library kLibrary{
    "render", {&engine::kLibrary, &tamrixcore::kLibrary, &videoprocess::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<RenderQueue>();
  runtime.Provide<FilterQueue>();
  runtime.Provide<historicalframe>();
  runtime.Provide<ParticleUpdateService>();
  // The wrappers' default scene is the one the engine's scene manager answers for its type.
  runtime::Runtime* owner = &runtime;
  // The scene manager is looked up at each call, not during install. The lambda holds a plain
  // pointer, so the provider must not be called after the runtime is gone.
  SetSceneProvider(runtime, [owner](const std::string& type) {
    return owner->Get<engine::SceneManagerExtension>().GetOrCreateScene(type);
  });
}

}  // namespace glimmora::render
