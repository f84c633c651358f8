/*
 * Makes scenes through the engine's manager and keeps a load record for each static id. Lookups
 * and writes first sweep out records whose scene is no longer found, so a record may outlast its
 * scene until the next such call.
 */
#include "bundle_loading/scene_records.h"

#include "bundle_loading/loading_names.h"
#include "platform/tamrixcore/engine.h"

namespace glimmora::bundle_loading {
tamrixcore::ScenePtr EngineSceneRecords::CreateScene(const std::string& name, const Value& /*window*/) {
  // The stand-in engine has a single output; the window is the host's business.
  return scenes_.CreateScene(name);
}

void EngineSceneRecords::DropGone() {
  for (auto it = records_.begin(); it != records_.end();) {
    // erase answers the following iterator, which keeps the walk valid after a removal.
    it = scenes_.GetSceneById(it->first) ? std::next(it) : records_.erase(it);
  }
}

TablePtr EngineSceneRecords::GetReference(const std::string& sceneStaticId) {
  DropGone();
  auto it = records_.find(sceneStaticId);
  return it == records_.end() ? nullptr : it->second;
}

void EngineSceneRecords::SetReference(const std::string& sceneStaticId, TablePtr record) {
  DropGone();
  if (record) {
    records_[sceneStaticId] = std::move(record);
  } else {
    records_.erase(sceneStaticId);
  }
}

}  // namespace glimmora::bundle_loading
