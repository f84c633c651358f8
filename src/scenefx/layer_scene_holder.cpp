/*
 * Turns a resolved package into an editor scene and, for managers with a single scene, keeps,
 * updates and releases it. LoadScene does the shared work and leaves the choice of what to hold to
 * its caller; LoadHeldScene swaps the held scene only on success.
 */
#include "scenefx/layer_scene_holder.h"

#include <utility>

#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::scenefx {

void LayerSceneHolder::Reset(std::string layer, int resourceType) {
  layer_ = std::move(layer);
  resourceType_ = resourceType;
  baseObjects_ = nullptr;
}

EditorScenePtr LayerSceneHolder::LoadScene(const EditorPackage& package, core::bundle::DeserializeMode mode) {
  // Has to precede the read, which resolves the bundle's path. The path stays on this folder after
  // return, so a manager that needs the earlier one saves and restores it.
  runtime_.Get<corelib::IFileSystem>().SetResourcePath(package.folder);
  const value::TablePtr objects = ReadIntoDefaultScene(runtime_, package.bundle, mode);
  if (!objects) return nullptr;
  EditorScenePtr scene = EditorScene::Make(runtime_, layer_, resourceType_);
  scene->SetGarbageCollector(collectGarbage_);
  scene->LoadConfig(objects);
  // Reached only after a successful read; a failed one leaves the objects of the previous load in
  // place.
  baseObjects_ = objects;
  return scene;
}

void OneSceneHolder::ResetScene(std::string layer, int resourceType) {
  Reset(std::move(layer), resourceType);
  scene_ = nullptr;
}

value::TablePtr OneSceneHolder::ReadBundle(const std::string& bundlePath) {
  return ReadIntoDefaultScene(runtime_, bundlePath, core::bundle::DeserializeMode::Scene);
}

void OneSceneHolder::LoadHeldScene(const EditorPackage& package) {
  if (EditorScenePtr scene = LoadScene(package, core::bundle::DeserializeMode::Scene)) scene_ = scene;
}

void OneSceneHolder::UpdateHeldScene(double frameTime) {
  // This copy keeps the scene alive until Update returns, even if the update releases the held
  // one.
  const EditorScenePtr scene = scene_;
  scene->Update(frameTime);
}

bool OneSceneHolder::ReleaseHeldScene() {
  baseObjects_ = nullptr;
  const EditorScenePtr scene = std::exchange(scene_, nullptr);
  if (scene) scene->ReleaseResource();
  // Comes after the objects and the scene are let go, so the collection can reclaim what they
  // held. It runs even when no scene was held.
  if (collectGarbage_) collectGarbage_();
  return scene != nullptr;
}

}  // namespace glimmora::scenefx
