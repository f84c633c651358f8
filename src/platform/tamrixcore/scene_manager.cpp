/*
 * Owns the scenes in a plain vector, searched from the front. Deletion takes a scene out of the
 * vector before releasing it, so whatever runs during the release no longer finds it here.
 */
#include "platform/tamrixcore/scene_manager.h"

#include <algorithm>

#include "platform/corelib/static_id.h"

namespace glimmora::tamrixcore {

ScenePtr SceneManager::CreateScene(std::string name) {
  ScenePtr scene = Scene::Make(std::move(name));
  scenes_.push_back(scene);
  return scene;
}

ScenePtr SceneManager::GetSceneById(std::string_view id) const {
  for (const auto& s : scenes_)
    if (s->GetStaticID() == id) return s;
  return nullptr;
}

bool SceneManager::DeleteSceneById(std::string_view id) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [id](const ScenePtr& s) { return s->GetStaticID() == id; });
  if (it == scenes_.end()) return false;
  // This copy keeps the scene alive past the erase, which drops the manager's own reference.
  ScenePtr scene = *it;
  scenes_.erase(it);
  scene->Release();
  return true;
}

bool SceneManager::DeleteScene(const ScenePtr& scene) {
  auto it = std::find(scenes_.begin(), scenes_.end(), scene);
  if (it == scenes_.end()) return false;
  scenes_.erase(it);
  scene->Release();
  return true;
}

void SceneManager::Clear() {
  // The scenes move to a local list first, so the manager is already empty while they are released
  // one by one.
  auto scenes = std::move(scenes_);
  scenes_.clear();
  for (const auto& s : scenes) s->Release();
}

std::string ContentManager::GenerateStaticID() const {
  return corelib::GenerateStaticID();
}

}  // namespace glimmora::tamrixcore
