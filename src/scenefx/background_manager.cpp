#include "scenefx/background_manager.h"

#include "engine/resources/device_resource.h"
#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/layer_scene_parts.h"

namespace glimmora::scenefx {
namespace {
constexpr const char* kCaller = "backgroundmanager";
}  // namespace

void BackgroundManager::Initialize(std::string layer, int resourceType) {
  layer_ = std::move(layer);
  resourceType_ = resourceType;
  scene_ = {};
  baseobjects_ = nullptr;
  inputTex_ = nullptr;
}

value::TablePtr BackgroundManager::CreateInstanceFromBundle(const std::string& bundlePath) {
  return ReadIntoDefaultScene(runtime_, bundlePath, core::bundle::DeserializeMode::Prefab);
}

bool BackgroundManager::LoadConfig(const std::string& path, const value::Value& document) {
  if (!HoldsScene(document)) return false;
  // A bundle outside the package is refused before anything changes.
  const std::optional<EditorPackage> package = PackageOf(runtime_, path, document, kCaller);
  if (!package) return true;
  ReleaseResource();
  inputTex_ = runtime_.Get<render::RenderQueue>().GetTexture(layer_);
  if (inputTex_) RedirectAndPush(runtime_, engine::DeviceResource::LAST_QUEUE_TEXTURE_BACKGROUND, inputTex_);
  runtime_.Get<corelib::IFileSystem>().SetResourcePath(package->folder);
  const value::TablePtr objects = CreateInstanceFromBundle(package->bundle);
  if (!objects) return true;
  EditorScenePtr scene = EditorScene::Make(runtime_, layer_, resourceType_);
  scene->SetGarbageCollector(collectGarbage_);
  scene->LoadConfig(objects);
  scene_ = {scene->index(), scene};
  baseobjects_ = objects;
  return true;
}

void BackgroundManager::Update(double frameTime) {
  if (scene_.scene) scene_.scene->UpdateWithOutPhysic(frameTime);
}

bool BackgroundManager::ReleaseResource() {
  if (!scene_.scene) return false;
  baseobjects_ = nullptr;
  const EditorScenePtr scene = std::exchange(scene_, {}).scene;
  scene->ReleaseResource();
  return true;
}

}  // namespace glimmora::scenefx
