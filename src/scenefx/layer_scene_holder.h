#pragma once
// LayerSceneHolder: what the managers of one layer's editor scene (background, stylish filter, face
// beauty) keep alike: the layer and resource type their scene is made with, the objects of the bundle
// it was made of, and the full collection of the script state that releases run last. A manager
// derives from it and keeps its own scene handle and its own rules of loading and updating.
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

}  // namespace glimmora::scenefx
