/*
 * Loads a face-mesh makeup package into one held EditorScene, then steps and releases that scene
 * on request. Initialize stores the layer and resource type that LoadConfig builds the scene with,
 * so it has to run before the first load. ReleaseScene is shared by LoadConfig and
 * ReleaseResource, while the activation flag ties the layer's Activate to a single Deactivate.
 */
#include "scenefx/face_mesh_makeup_manager.h"

#include "core/json/orvel_json.h"
#include "engine/resources/device_resource.h"
#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/layer_scene_parts.h"

namespace glimmora::scenefx {
namespace {
constexpr const char* kCaller = "facemeshmakeupmanager";
}  // namespace

void FaceMeshMakeupManager::Initialize(std::string layer, int resourceType) {
  layer_ = std::move(layer);
  resourceType_ = resourceType;
  scene_ = nullptr;
  renderquequ_active_ = false;
}

void FaceMeshMakeupManager::ReleaseScene() {
  // Empties the member before the release runs, so code reached from ReleaseResource finds no
  // scene held and a repeated call does nothing.
  if (const EditorScenePtr scene = std::exchange(scene_, nullptr)) scene->ReleaseResource();
}

bool FaceMeshMakeupManager::LoadConfig(const std::string& path) {
  auto& queue = runtime_.Get<render::RenderQueue>();
  if (!renderquequ_active_) {
    queue.Activate(layer_);
    PushUnderName(engine::DeviceResource::LAST_QUEUE_TEXTURE, queue.GetTexture(layer_));
    renderquequ_active_ = true;
  }
  // The old scene goes before the new document is read: a load that fails leaves no scene held.
  ReleaseScene();
  auto& files = runtime_.Get<corelib::IFileSystem>();
  const std::string kept = files.GetResourcePath();
  const value::Value document = runtime_.Get<core::OrvelJson>().LoadJsonFile(path);
  value::TablePtr objects;
  if (const std::optional<EditorPackage> package = PackageOf(runtime_, path, document, kCaller)) {
    files.SetResourcePath(package->folder);
    objects = ReadIntoDefaultScene(runtime_, package->bundle, core::bundle::DeserializeMode::Scene);
  }
  // Runs ahead of the null check so that a failed read also gives the caller its path back.
  files.SetResourcePath(kept);
  if (!objects) return false;
  scene_ = EditorScene::Make(runtime_, layer_, resourceType_);
  scene_->SetGarbageCollector(collectGarbage_);
  return scene_->LoadConfig(objects);
}

void FaceMeshMakeupManager::Update(double frameTime) {
  if (const EditorScenePtr scene = scene_) scene->Update(frameTime);
}

bool FaceMeshMakeupManager::ReleaseResource() {
  ReleaseScene();
  if (renderquequ_active_) {
    runtime_.Get<render::RenderQueue>().Deactivate(layer_);
    renderquequ_active_ = false;
  }
  return true;
}

}  // namespace glimmora::scenefx
