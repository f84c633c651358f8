#pragma once
// EditorStyishManager: the editor-made stylish filter (`EditorStyishManager`, a service of the
// runtime), one editor scene whose cameras go after the Stylish layer. Its load reads the package
// config itself, activates the layer and reads the bundle (Scene mode); the bundle's materials see the
// Stylish layer's result as "LAST_QUEUE_TEXTURE" ("LAST_QUEUE_TEXTURE_FILTER"). That texture is
// pushed at load and again in the frame update whenever the layer's texture object changes (the queue
// reassigns its blitters when a later layer is switched on or off); each update steps the default
// scene's physics world once. The caller unloads before loading again.
#include <string>

#include "scenefx/editor_scene.h"
#include "scenefx/layer_scene_holder.h"
#include "value/table.h"

namespace glimmora::scenefx {

class EditorStyishManager : public OneSceneHolder {
 public:
  explicit EditorStyishManager(runtime::Runtime& runtime) : OneSceneHolder(runtime) {}

  void Initialize(std::string layer, int resourceType);
  // The package config's path: true, with or without `scene`.
  bool LoadConfig(const std::string& path);
  value::TablePtr _CreateInstanceFromBundle(const std::string& bundlePath) { return ReadBundle(bundlePath); }
  void Update(double frameTime);
  void ReleaseResource() { ReleaseHeldScene(); }
  // Shows (hides) every render and activates (deactivates) every camera of the bundle; the scene's
  // own flag, blit quad and queue entry stay. Nothing without a bundle.
  void SetShow(bool show);

  const tamrixcore::TexturePtr& lastTex() const { return lastTex_; }

 private:
  tamrixcore::TexturePtr lastTex_;
};

}  // namespace glimmora::scenefx
