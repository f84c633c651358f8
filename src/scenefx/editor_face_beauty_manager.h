#pragma once
// EditorFaceBeautyManager: an editor-made face-beauty effect (`EditorFaceBeautyManager`, a service of
// the runtime that no entry loads yet), one editor scene whose cameras go after its layer. The
// bundle's materials see the texture that feeds the layer (the result of the active layer before it)
// as "LAST_QUEUE_TEXTURE" ("LAST_QUEUE_TEXTURE_FACE_BEAUTY"): without one the load answers false and
// reads nothing, and the frame update skips the frame. The update pushes that texture anew and steps
// the default scene's physics world once. The caller unloads before loading again.
#include <string>

#include "scenefx/editor_scene.h"
#include "scenefx/layer_scene_holder.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::scenefx {

class EditorFaceBeautyManager : public OneSceneHolder {
 public:
  explicit EditorFaceBeautyManager(runtime::Runtime& runtime) : OneSceneHolder(runtime) {}

  void Initialize(std::string layer, int resourceType);
  // The config path and its document already read: false without `scene` or without a texture
  // feeding the layer; true otherwise (also when the bundle cannot be read).
  bool LoadConfig(const std::string& path, const value::Value& document);
  value::TablePtr CreateInstanceFromBundle(const std::string& bundlePath) { return ReadBundle(bundlePath); }
  void Update(double frameTime);
  // True when a scene was held and released.
  bool ReleaseResource();
  // The answer of the bundle's first behaviour offering SetBeautyStrength; false without a scene.
  value::Value SetFaceBeautyStrength(const value::Value& beautyType, double strength);
};

}  // namespace glimmora::scenefx
