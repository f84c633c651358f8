/*
 * Finds the scene for a type by asking the runtime's plugged-in provider first and falling back to
 * a registry from type to static scene id. Provider and registry are both kept in the runtime's
 * local storage, so they belong to the runtime passed in and not to the process.
 */
#include "render/nodes/default_scene.h"

#include <map>

#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"

namespace glimmora::render {
namespace {

tamrixcore::ScenePtr BuiltInGetOrCreateScene(runtime::Runtime& runtime, const std::string& type) {
  // The address of this static is the storage key, not its value, so it does not clash with the
  // key of the same name in Provider.
  static const char key = 0;
  auto& idsByType = runtime.Local<std::map<std::string, std::string, std::less<>>>(
      &key, [] { return std::map<std::string, std::string, std::less<>>{}; });
  auto& scenes = runtime.Get<tamrixcore::Engine>().GetSceneManager();
  if (auto it = idsByType.find(type); it != idsByType.end()) {
    // An id whose scene is gone falls through to creation, and the new scene's id then overwrites
    // the stale entry.
    if (auto scene = scenes.GetSceneById(it->second)) return scene;
  }
  tamrixcore::ScenePtr scene = scenes.CreateScene(type);
  // Only the id is recorded, so the registry itself does not keep the scene alive.
  idsByType[type] = scene->GetStaticID();
  return scene;
}

// Starts as an empty function, which GetOrCreateScene takes as no provider. The result is a
// reference so that SetSceneProvider can assign through it.
SceneProvider& Provider(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<SceneProvider>(&key, [] { return SceneProvider{}; });
}

}  // namespace

tamrixcore::ScenePtr GetOrCreateScene(runtime::Runtime& runtime, const std::string& type) {
  const SceneProvider provider = Provider(runtime);  // a provider may swap itself while it runs
  if (provider)
    if (tamrixcore::ScenePtr scene = provider(type)) return scene;
  return BuiltInGetOrCreateScene(runtime, type);
}

tamrixcore::ScenePtr GetDefaultScene(runtime::Runtime& runtime) {
  return GetOrCreateScene(runtime, DefaultSceneName(runtime));
}

tamrixcore::ScenePtr GetDefaultScene() {
  return GetDefaultScene(runtime::Current());
}

void SetSceneProvider(runtime::Runtime& runtime, SceneProvider provider) {
  Provider(runtime) = std::move(provider);
}

}  // namespace glimmora::render
