/*
 * Gates one held editor scene on the texture linked to its layer: loading and the frame step both
 * ask the render queue for it first and stop when there is none. Loading pushes the texture before
 * it builds the scene, and the frame step pushes it again before the scene updates. Holding,
 * stepping and releasing the scene are left to the base class.
 */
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
  ResetScene(std::move(layer), resourceType);
}

bool EditorFaceBeautyManager::LoadConfig(const std::string& path, const value::Value& document) {
  if (!HoldsScene(document)) return false;
  const tamrixcore::TexturePtr texture = runtime_.Get<render::RenderQueue>().GetLinkedTexture(layer_);
  if (!texture) return false;
  const std::optional<EditorPackage> package = PackageOf(runtime_, path, document, kCaller);
  if (!package) return true;
  RedirectAndPush(runtime_, kStage, texture);
  LoadHeldScene(*package);
  return true;
}

void EditorFaceBeautyManager::Update(double frameTime) {
  if (!scene()) return;
  const tamrixcore::TexturePtr texture = runtime_.Get<render::RenderQueue>().GetLinkedTexture(layer_);
  if (!texture) return;
  PushUnderName(kStage, texture);
  UpdateHeldScene(frameTime);
}

bool EditorFaceBeautyManager::ReleaseResource() {
  // The null test comes first, so ReleaseHeldScene is not entered without a scene.
  return scene() && ReleaseHeldScene();
}

value::Value EditorFaceBeautyManager::SetFaceBeautyStrength(const value::Value& beautyType, double strength) {
  if (!scene()) return value::Bool(false);
  return scene()->SetFaceBeautyStrength(beautyType, strength);
}

}  // namespace glimmora::scenefx
