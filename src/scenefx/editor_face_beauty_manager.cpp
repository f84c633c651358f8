#include "scenefx/editor_face_beauty_manager.h"

#include "engine/resources/device_resource.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/layer_scene_parts.h"

namespace glimmora::scenefx {
namespace {
constexpr const char* kCaller = "EditorFaceBeautyManager";
constexpr std::string_view kStage = engine::DeviceResource::LAST_QUEUE_TEXTURE_FACE_BEAUTY;
}  // namespace

void EditorFaceBeautyManager::Initialize(std::string layer, int resourceType) {
  Reset(std::move(layer), resourceType);
  scene_ = nullptr;
}

value::TablePtr EditorFaceBeautyManager::CreateInstanceFromBundle(const std::string& bundlePath) {
  return ReadIntoDefaultScene(runtime_, bundlePath, core::bundle::DeserializeMode::Scene);
}

bool EditorFaceBeautyManager::LoadConfig(const std::string& path, const value::Value& document) {
  if (!HoldsScene(document)) return false;
  const tamrixcore::TexturePtr texture = runtime_.Get<render::RenderQueue>().GetLinkedTexture(layer_);
  if (!texture) return false;
  const std::optional<EditorPackage> package = PackageOf(runtime_, path, document, kCaller);
  if (!package) return true;
  RedirectAndPush(runtime_, kStage, texture);
  if (EditorScenePtr scene = LoadScene(*package, core::bundle::DeserializeMode::Scene)) scene_ = scene;
  return true;
}

void EditorFaceBeautyManager::Update(double frameTime) {
  if (!scene_) return;
  const tamrixcore::TexturePtr texture = runtime_.Get<render::RenderQueue>().GetLinkedTexture(layer_);
  if (!texture) return;
  PushUnderName(kStage, texture);
  const EditorScenePtr scene = scene_;
  scene->Update(frameTime);
}

bool EditorFaceBeautyManager::ReleaseResource() {
  if (!scene_) return false;
  baseObjects_ = nullptr;
  std::exchange(scene_, nullptr)->ReleaseResource();
  if (collectGarbage_) collectGarbage_();
  return true;
}

void EditorFaceBeautyManager::OnRecordStart() {
  if (scene_) scene_->OnRecordStart();
}

value::Value EditorFaceBeautyManager::SetFaceBeautyStrength(const value::Value& beautyType, double strength) {
  if (!scene_) return value::Bool(false);
  return scene_->SetFaceBeautyStrength(beautyType, strength);
}

}  // namespace glimmora::scenefx
