#pragma once
// What the loader asks of the scene manager: making a scene, and the load record that a scene read
// from a bundle keeps until it is deleted (GetReference / SetReference, by the scene's static id).
// The engine layer's scene manager implements this interface over its own kept records and files it
// with the loader at its installation (BundleLoader::SetSceneRecords); a runtime without the engine
// layer loads through EngineSceneRecords, the same over the engine's SceneManager.
#include <map>
#include <string>

#include "bundle_loading/loading_names.h"
#include "platform/tamrixcore/scene.h"
#include "value/table.h"

namespace glimmora::tamrixcore {
class SceneManager;
}

namespace glimmora::bundle_loading {

class SceneRecords {
 public:
  virtual ~SceneRecords() = default;
  // A new scene of that name; window is what the caller of the load handed over (may be absent).
  virtual tamrixcore::ScenePtr CreateScene(const std::string& name, const Value& window) = 0;
  // The record kept for the scene of that static id, or null.
  virtual TablePtr GetReference(const std::string& sceneStaticId) = 0;
  virtual void SetReference(const std::string& sceneStaticId, TablePtr record) = 0;
};

// Scenes of the engine's SceneManager; records are dropped once their scene is gone.
class EngineSceneRecords : public SceneRecords {
 public:
  explicit EngineSceneRecords(tamrixcore::SceneManager& scenes) : scenes_(scenes) {}
  tamrixcore::ScenePtr CreateScene(const std::string& name, const Value& window) override;
  TablePtr GetReference(const std::string& sceneStaticId) override;
  void SetReference(const std::string& sceneStaticId, TablePtr record) override;

 private:
  void DropGone();
  tamrixcore::SceneManager& scenes_;
  std::map<std::string, TablePtr> records_;
};

}  // namespace glimmora::bundle_loading
