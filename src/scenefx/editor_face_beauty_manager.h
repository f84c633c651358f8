#pragma once
// EditorFaceBeautyManager: an editor-made face-beauty effect (`EditorFaceBeautyManager`, a service of
// the runtime that no entry loads yet), one editor scene whose cameras go after its layer. The
// bundle's materials see the texture that feeds the layer (the result of the active layer before it)
// as "LAST_QUEUE_TEXTURE" ("LAST_QUEUE_TEXTURE_FACE_BEAUTY"): without one the load answers false and
// reads nothing, and the frame update skips the frame. The update pushes that texture anew and steps
// the default scene's physics world once. The caller unloads before loading again.
#include <functional>
#include <string>

#include "scenefx/editor_scene.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::scenefx {

class EditorFaceBeautyManager {
 public:
  explicit EditorFaceBeautyManager(runtime::Runtime& runtime) : runtime_(runtime) {}
  EditorFaceBeautyManager(const EditorFaceBeautyManager&) = delete;
  EditorFaceBeautyManager& operator=(const EditorFaceBeautyManager&) = delete;

  void Initialize(std::string layer, int resourceType);
  // The config path and its document already read: false without `scene` or without a texture
  // feeding the layer; true otherwise (also when the bundle cannot be read).
  bool LoadConfig(const std::string& path, const value::Value& document);
  value::TablePtr CreateInstanceFromBundle(const std::string& bundlePath);
  void Update(double frameTime);
  // True when a scene was held and released.
  bool ReleaseResource();
  void OnRecordStart();
  // The answer of the bundle's first behaviour offering SetBeautyStrength; false without a scene.
  value::Value SetFaceBeautyStrength(const value::Value& beautyType, double strength);

  const EditorScenePtr& scene() const { return scene_; }
  const value::TablePtr& baseObjects() const { return baseObjects_; }
  const std::string& layer() const { return layer_; }
  int resourceType() const { return resourceType_; }

  // A full collection of the script state, which releases run last (none unless given).
  void SetGarbageCollector(std::function<void()> collect) { collectGarbage_ = std::move(collect); }

 private:
  runtime::Runtime& runtime_;
  std::string layer_;
  int resourceType_ = 0;
  EditorScenePtr scene_;
  value::TablePtr baseObjects_;
  std::function<void()> collectGarbage_;
};

}  // namespace glimmora::scenefx
