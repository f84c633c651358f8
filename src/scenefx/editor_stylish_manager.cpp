#include "scenefx/editor_stylish_manager.h"

#include "core/json/orvel_json.h"
#include "engine/resources/device_resource.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/layer_scene_parts.h"

namespace glimmora::scenefx {
namespace {
constexpr const char* kCaller = "EditorStyishManager";
constexpr std::string_view kStage = engine::DeviceResource::LAST_QUEUE_TEXTURE_FILTER;
}  // namespace

void EditorStyishManager::Initialize(std::string layer, int resourceType) {
  Reset(std::move(layer), resourceType);
  scene_ = nullptr;
  lastTex_ = nullptr;
}

value::TablePtr EditorStyishManager::_CreateInstanceFromBundle(const std::string& bundlePath) {
  return ReadIntoDefaultScene(runtime_, bundlePath, core::bundle::DeserializeMode::Scene);
}

bool EditorStyishManager::LoadConfig(const std::string& path) {
  const value::Value document = runtime_.Get<core::OrvelJson>().LoadJsonFile(path);
  if (!HoldsScene(document)) return true;
  const std::optional<EditorPackage> package = PackageOf(runtime_, path, document, kCaller);
  if (!package) return true;
  auto& queue = runtime_.Get<render::RenderQueue>();
  queue.Activate(layer_);
  if (tamrixcore::TexturePtr texture = queue.GetTexture(layer_)) {
    lastTex_ = texture;
    RedirectAndPush(runtime_, kStage, texture);
  }
  if (EditorScenePtr scene = LoadScene(*package, core::bundle::DeserializeMode::Scene)) scene_ = scene;
  return true;
}

void EditorStyishManager::Update(double frameTime) {
  if (!scene_) return;
  const tamrixcore::TexturePtr texture = runtime_.Get<render::RenderQueue>().GetTexture(layer_);
  if (texture && texture != lastTex_) {
    lastTex_ = texture;
    RedirectAndPush(runtime_, kStage, texture);
  }
  // The scene may be released by what it updates.
  const EditorScenePtr scene = scene_;
  scene->Update(frameTime);
}

void EditorStyishManager::ReleaseResource() {
  baseObjects_ = nullptr;
  if (const EditorScenePtr scene = std::exchange(scene_, nullptr)) scene->ReleaseResource();
  if (collectGarbage_) collectGarbage_();
}

void EditorStyishManager::OnRecordStart() {
  if (scene_) scene_->OnRecordStart();
}

void EditorStyishManager::SetShow(bool show) {
  ShowObjects(baseObjects_, show);
  // Hidden, the filter's cameras draw nothing: the layers after it take the unfiltered picture.
  if (scene_ && baseObjects_) scene_->SetPassThrough(!show);
}

}  // namespace glimmora::scenefx
