#pragma once
// BackgroundManager: the editor-made background (`backgroundmanager`, a service of the runtime), one
// editor scene whose cameras go after the Background layer. A package document naming its bundle with
// `scene` replaces the background held before: that scene's nodes are deleted and its cameras leave
// the queue before the new bundle is read (Prefab mode). The bundle's materials see the Background
// layer's result as "LAST_QUEUE_TEXTURE" ("LAST_QUEUE_TEXTURE_BACKGROUND"). The scene is updated every
// frame without stepping the physics world. The caller activates and deactivates the layer.
#include <string>

#include "scenefx/editor_scene.h"
#include "scenefx/layer_scene_holder.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::scenefx {

class BackgroundManager : public LayerSceneHolder {
 public:
  explicit BackgroundManager(runtime::Runtime& runtime) : LayerSceneHolder(runtime) {}

  // Nothing held; keeps the layer and the resource type of the scene.
  void Initialize(std::string layer, int resourceType);
  // The config path and its document already read: false without `scene`, true otherwise (also when
  // the bundle cannot be read, which leaves nothing held).
  bool LoadConfig(const std::string& path, const value::Value& document);
  // The bundle's objects read into the default scene in Prefab mode; null when it cannot be read.
  value::TablePtr CreateInstanceFromBundle(const std::string& bundlePath);
  void Update(double frameTime);
  // True when a scene was held and released.
  bool ReleaseResource();

  struct Held {
    render::InsertedCameraQueuePtr index;  // the scene's queue handle at load
    EditorScenePtr scene;
  };
  const Held& scene() const { return scene_; }
  const tamrixcore::TexturePtr& InputTex() const { return inputTex_; }

 private:
  Held scene_;
  tamrixcore::TexturePtr inputTex_;
};

}  // namespace glimmora::scenefx
