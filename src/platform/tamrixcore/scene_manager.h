#pragma once
// SceneManager: the scenes of the process, in creation order, found by static id.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/scene.h"

namespace glimmora::tamrixcore {

class SceneManager {
 public:
  ScenePtr CreateScene(std::string name);
  // The scene of that id, or null (also once it is deleted).
  ScenePtr GetSceneById(std::string_view id) const;
  // Deletes the scene with everything in it; false for an unknown id. Scenes read from one bundle in
  // Scene mode share its stored id: the first of them goes.
  bool DeleteSceneById(std::string_view id);
  // Deletes that very scene; false when it is not one of the manager's.
  bool DeleteScene(const ScenePtr& scene);
  const std::vector<ScenePtr>& GetAllScenes() const { return scenes_; }
  // Deletes every scene (engine reset).
  void Clear();

 private:
  std::vector<ScenePtr> scenes_;
};

// ContentManager: fresh static ids, never repeated in the process.
class ContentManager {
 public:
  std::string GenerateStaticID() const;
};

}  // namespace glimmora::tamrixcore
