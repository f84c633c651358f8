#include "scenefx/layer_scene_holder.h"

#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::scenefx {

void LayerSceneHolder::Reset(std::string layer, int resourceType) {
  layer_ = std::move(layer);
  resourceType_ = resourceType;
  baseObjects_ = nullptr;
}

EditorScenePtr LayerSceneHolder::LoadScene(const EditorPackage& package, core::bundle::DeserializeMode mode) {
  runtime_.Get<corelib::IFileSystem>().SetResourcePath(package.folder);
  const value::TablePtr objects = ReadIntoDefaultScene(runtime_, package.bundle, mode);
  if (!objects) return nullptr;
  EditorScenePtr scene = EditorScene::Make(runtime_, layer_, resourceType_);
  scene->SetGarbageCollector(collectGarbage_);
  scene->LoadConfig(objects);
  baseObjects_ = objects;
  return scene;
}

}  // namespace glimmora::scenefx
