#include "render/nodes/default_scene.h"

#include <map>

#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"

namespace glimmora::render {
namespace {

tamrixcore::ScenePtr BuiltInGetOrCreateScene(const std::string& type) {
  static const char key = 0;
  auto& idsByType = runtime::Current().Local<std::map<std::string, std::string, std::less<>>>(
      &key, [] { return std::map<std::string, std::string, std::less<>>{}; });
  auto& scenes = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager();
  if (auto it = idsByType.find(type); it != idsByType.end()) {
    if (auto scene = scenes.GetSceneById(it->second)) return scene;
  }
  tamrixcore::ScenePtr scene = scenes.CreateScene(type);
  idsByType[type] = scene->GetStaticID();
  return scene;
}

SceneProvider& Provider() {
  static const char key = 0;
  return runtime::Current().Local<SceneProvider>(&key, [] { return SceneProvider{}; });
}

}  // namespace

tamrixcore::ScenePtr GetOrCreateScene(const std::string& type) {
  const SceneProvider provider = Provider();  // a provider may swap itself while it runs
  if (provider)
    if (tamrixcore::ScenePtr scene = provider(type)) return scene;
  return BuiltInGetOrCreateScene(type);
}

tamrixcore::ScenePtr GetDefaultScene() {
  return GetOrCreateScene(DefaultSceneName());
}

void SetSceneProvider(SceneProvider provider) {
  Provider() = std::move(provider);
}

}  // namespace glimmora::render
