#pragma once
// LayerSceneHolder: what the managers of one layer's editor scene (background, stylish filter, face
// beauty) keep alike: the layer and resource type their scene is made with, the objects of the bundle
// it was made of, and the full collection of the script state that releases run last. A manager
// derives from it (or from OneSceneHolder, below, when it holds one scene) and keeps its own rules of
// loading and updating.
#include <functional>
#include <string>

#include "core/bundle/bundle_system.h"
#include "runtime/runtime_fwd.h"
#include "scenefx/editor_scene.h"
#include "scenefx/layer_scene_parts.h"
#include "value/table.h"

namespace glimmora::scenefx {

class LayerSceneHolder {
 public:
  LayerSceneHolder(const LayerSceneHolder&) = delete;
  LayerSceneHolder& operator=(const LayerSceneHolder&) = delete;

  const value::TablePtr& baseObjects() const { return baseObjects_; }
  const std::string& layer() const { return layer_; }
  int resourceType() const { return resourceType_; }

  // A full collection of the script state, which releases run last (none unless given).
  void SetGarbageCollector(std::function<void()> collect) { collectGarbage_ = std::move(collect); }

 protected:
  explicit LayerSceneHolder(runtime::Runtime& runtime) : runtime_(runtime) {}
  ~LayerSceneHolder() = default;

  // Keeps the layer and the resource type; forgets the objects.
  void Reset(std::string layer, int resourceType);
  // The package's bundle read into the default scene in the mode, with the package folder as the
  // resource path, and a scene of its objects made for the layer, its objects kept; null, with nothing
  // kept, when the bundle cannot be read.
  EditorScenePtr LoadScene(const EditorPackage& package, core::bundle::DeserializeMode mode);

  runtime::Runtime& runtime_;
  std::string layer_;
  int resourceType_ = 0;
  value::TablePtr baseObjects_;
  std::function<void()> collectGarbage_;
};

// A holder of one editor scene (the stylish filter and face beauty managers): the scene, read in
// Scene mode, and its recording start, frame update and release.
class OneSceneHolder : public LayerSceneHolder {
 public:
  const EditorScenePtr& scene() const { return scene_; }
  void OnRecordStart() {
    if (scene_) scene_->OnRecordStart();
  }

 protected:
  using LayerSceneHolder::LayerSceneHolder;
  ~OneSceneHolder() = default;

  // Keeps the layer and the resource type; forgets the objects and the scene.
  void ResetScene(std::string layer, int resourceType);
  // The bundle read into the default scene (Scene mode).
  value::TablePtr ReadBundle(const std::string& bundlePath);
  // Holds the scene of the package's bundle; the scene held stays when the bundle cannot be read.
  void LoadHeldScene(const EditorPackage& package);
  // Updates the scene held (there must be one); the scene may be released by what it updates.
  void UpdateHeldScene(double frameTime);
  // Forgets the objects, releases the scene held (if any) and runs the full collection; true when a
  // scene was held.
  bool ReleaseHeldScene();

 private:
  EditorScenePtr scene_;
};

}  // namespace glimmora::scenefx
