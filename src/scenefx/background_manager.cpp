/*
 * Holds one background scene at a time and swaps it when a new package document is accepted.
 * Loading checks the document, releases the old scene, publishes the layer's texture and then
 * reads the bundle. Updates and releases do nothing while no scene is held.
 */
#include "scenefx/background_manager.h"

#include "engine/resources/device_resource.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/layer_scene_parts.h"

namespace glimmora::scenefx {
namespace {
constexpr const char* kCaller = "backgroundmanager";
}  // namespace

void BackgroundManager::Initialize(std::string layer, int resourceType) {
  Reset(std::move(layer), resourceType);
  scene_ = {};
  inputTex_ = nullptr;
}

value::TablePtr BackgroundManager::CreateInstanceFromBundle(const std::string& bundlePath) {
  return ReadIntoDefaultScene(runtime_, bundlePath, core::bundle::DeserializeMode::Prefab);
}

bool BackgroundManager::LoadConfig(const std::string& path, const value::Value& document) {
  if (!HoldsScene(document)) return false;
  // A bundle outside the package is refused before anything changes.
  const std::optional<EditorPackage> package = PackageOf(runtime_, path, document, kCaller);
  // The answer is still true here, and the scene held before stays in place.
  if (!package) return true;
  ReleaseResource();
  // Taken and redirected before the bundle is read, so its materials can find the texture.
  inputTex_ = runtime_.Get<render::RenderQueue>().GetTexture(layer_);
  if (inputTex_) RedirectAndPush(runtime_, engine::DeviceResource::LAST_QUEUE_TEXTURE_BACKGROUND, inputTex_);
  if (EditorScenePtr scene = LoadScene(*package, core::bundle::DeserializeMode::Prefab))
    scene_ = {scene->index(), scene};
  return true;
}

void BackgroundManager::Update(double frameTime) {
  if (scene_.scene) scene_.scene->UpdateWithOutPhysic(frameTime);
}

bool BackgroundManager::ReleaseResource() {
  if (!scene_.scene) return false;
  baseObjects_ = nullptr;
  // Emptied before the release runs, so the manager already reports nothing held while the scene
  // is torn down.
  const EditorScenePtr scene = std::exchange(scene_, {}).scene;
  scene->ReleaseResource();
  return true;
}

}  // namespace glimmora::scenefx
