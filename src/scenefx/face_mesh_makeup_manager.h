#pragma once
// FaceMeshMakeupManager: one editor scene of face-mesh makeup on one layer (`facemeshmakeupmanager`,
// a service of the runtime that no entry loads yet). Its first load activates the layer and binds the
// layer's texture straight to "LAST_QUEUE_TEXTURE" (no stage name); each load replaces the scene held
// before and reads the bundle in Scene mode, the caller's resource path put back afterwards. Its
// update steps the default scene's physics world.
#include <functional>
#include <string>

#include "runtime/runtime_fwd.h"
#include "scenefx/editor_scene.h"
#include "value/table.h"

namespace glimmora::scenefx {

class FaceMeshMakeupManager {
 public:
  explicit FaceMeshMakeupManager(runtime::Runtime& runtime) : runtime_(runtime) {}
  FaceMeshMakeupManager(const FaceMeshMakeupManager&) = delete;
  FaceMeshMakeupManager& operator=(const FaceMeshMakeupManager&) = delete;

  void Initialize(std::string layer, int resourceType);
  // The package config's path: true when its bundle was read into a scene.
  bool LoadConfig(const std::string& path);
  void Update(double frameTime);
  // Releases the scene held and deactivates the layer the loads activated; true.
  bool ReleaseResource();

  const EditorScenePtr& scene() const { return scene_; }
  bool renderquequ_active() const { return renderquequ_active_; }

  // A full collection of the script state, which the scene's release runs last (none unless given).
  void SetGarbageCollector(std::function<void()> collect) { collectGarbage_ = std::move(collect); }

 private:
  void ReleaseScene();

  runtime::Runtime& runtime_;
  std::string layer_;
  int resourceType_ = 0;
  EditorScenePtr scene_;
  bool renderquequ_active_ = false;
  std::function<void()> collectGarbage_;
};

}  // namespace glimmora::scenefx
