#include "render/nodes/default_scene.h"

#include <map>

#include "platform/tamrixcore/engine.h"
#include "render/defaults/defiend.h"

namespace glimmora::render {
namespace {

tamrixcore::ScenePtr BuiltInGetOrCreateScene(const std::string& type) {
  static std::map<std::string, std::string, std::less<>> idsByType;
  auto& scenes = tamrixcore::Engine::Instance().GetSceneManager();
  if (auto it = idsByType.find(type); it != idsByType.end()) {
    if (auto scene = scenes.GetSceneById(it->second)) return scene;
  }
  tamrixcore::ScenePtr scene = scenes.CreateScene(type);
  idsByType[type] = scene->GetStaticID();
  return scene;
}

SceneProvider& Provider() {
  static SceneProvider provider;
  return provider;
}

}  // namespace

tamrixcore::ScenePtr GetOrCreateScene(const std::string& type) {
  const SceneProvider provider = Provider();  // a provider may swap itself while it runs
  return provider ? provider(type) : BuiltInGetOrCreateScene(type);
}

tamrixcore::ScenePtr GetDefaultScene() {
  return GetOrCreateScene(DefaultSceneName());
}

void SetSceneProvider(SceneProvider provider) {
  Provider() = std::move(provider);
}

}  // namespace glimmora::render
